// The worker threads behind the parallel loops: one team per process, whose
// idle workers spin only briefly before they sleep in the kernel, so that a
// machine busy with other processes loses no time to them, and which leave
// when the process exits (std::exit or a return from main).
#pragma once

#include <cstdint>

namespace polyfold {

using TaskFunction = void (*)(void* context, std::uint32_t task);

// The most tasks one call may hand out.
inline constexpr std::uint32_t mostTasks = 0xffff;

// Runs task(context, k) once for every k in [0, tasks) on the calling thread
// and up to threads - 1 workers, each taking the next task when it finishes
// one; returns when every task has run. Runs them all on the calling thread
// when threads <= 1, tasks > mostTasks, inside a task, while another
// thread's call holds the team, or once the workers have left at exit. Tasks
// must not throw.
void runTasks(int threads, std::uint32_t tasks, TaskFunction task, void* context);

// True on a thread while it runs a task of runTasks.
bool insideTasks();

// The team's workers that are not asleep (spinning or running tasks).
int awakeWorkers();

// How long an idle worker (and a caller waiting for the last tasks) spins
// before it sleeps, in microseconds.
inline constexpr int idleSpinMicroseconds = 50;

} // namespace polyfold
