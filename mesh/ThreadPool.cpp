// A team of workers woken through a futex for each call, the tasks handed out
// by one atomic word, a spin bounded in time before each sleep, and the
// workers joined when the process exits.
#include "mesh/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <vector>

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace polyfold {

namespace {

thread_local bool runningTask = false;

void runAll(std::uint32_t tasks, TaskFunction task, void* context)
{
    const bool outer = runningTask;
    runningTask = true;
    for (std::uint32_t k = 0; k < tasks; ++k) task(context, k);
    runningTask = outer;
}

void futexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected)
{
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void futexWake(std::atomic<std::uint32_t>& word, int count)
{
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins until ready() holds or the idle spin has run out; true when it holds.
template <typename Ready>
bool spinUntil(Ready ready)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::microseconds(idleSpinMicroseconds);
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready()) return true;
            relax();
        }
        if (Clock::now() >= end) return ready();
    }
}

// A 64-bit word of a call: its generation in the high half, a limit and a
// count in the low halves. Claiming a task or a seat is one compare-exchange
// on it, so a worker that woke for an older call can never take part in a
// newer one.
struct Ticket {
    static std::uint64_t make(std::uint32_t generation, std::uint32_t limit, std::uint32_t count)
    {
        return (std::uint64_t{generation} << 32) | (std::uint64_t{limit} << 16) | count;
    }
    // Takes the next count of `generation`: false when the word belongs to
    // another generation or its counts are used up.
    static bool take(std::atomic<std::uint64_t>& word, std::uint32_t generation, std::uint32_t& count,
                     std::uint32_t& limit)
    {
        std::uint64_t value = word.load(std::memory_order_relaxed);
        for (;;) {
            count = value & 0xffff;
            limit = (value >> 16) & 0xffff;
            if ((value >> 32) != generation || count >= limit) return false;
            if (word.compare_exchange_weak(value, value + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
                return true;
        }
    }
};

class Team {
public:
    void run(int threads, std::uint32_t tasks, TaskFunction task, void* context)
    {
        if (!tryHold()) {
            runAll(tasks, task, context);
            return;
        }
        const Held held{*this};
        if (stopped_.load(std::memory_order_relaxed)) {
            runAll(tasks, task, context);
            return;
        }
        const int helpers = startWorkers(threads - 1);
        const std::uint32_t generation = generation_.load(std::memory_order_relaxed) + 1;
        task_.store(task, std::memory_order_relaxed);
        context_.store(context, std::memory_order_relaxed);
        done_.store(0, std::memory_order_relaxed);
        claims_.store(Ticket::make(generation, tasks, 0), std::memory_order_relaxed);
        seats_.store(Ticket::make(generation, static_cast<std::uint32_t>(helpers), 0), std::memory_order_relaxed);
        generation_.store(generation, std::memory_order_seq_cst);
        if (sleepers_.load(std::memory_order_seq_cst) > 0) futexWake(generation_, helpers);

        work(generation, task, context);
        waitUntilDone(tasks);
    }

    int awake() const
    {
        return static_cast<int>(workerCount_.load(std::memory_order_relaxed)) -
               sleepers_.load(std::memory_order_relaxed);
    }

    // Waits for the call another thread may be making, then wakes every
    // worker and joins it as it leaves; later calls run on their caller's
    // thread. Called from a task (a body that ends the process), it leaves
    // the team as it is: that task's call can never finish.
    void stop()
    {
        if (runningTask) return;
        hold();
        const Held held{*this};
        stopped_.store(true, std::memory_order_seq_cst);
        generation_.fetch_add(1, std::memory_order_seq_cst);
        futexWake(generation_, INT_MAX);
        for (const pthread_t worker : workers_) pthread_join(worker, nullptr);
        workers_.clear();
        workerCount_.store(0, std::memory_order_relaxed);
    }

    // In the child of fork(): the parent's workers do not exist there, and a
    // call another thread was making never ends, so the team starts afresh.
    void forgetWorkers()
    {
        workers_.clear();
        workerCount_.store(0, std::memory_order_relaxed);
        sleepers_.store(0, std::memory_order_relaxed);
        callerSleeping_.store(false, std::memory_order_relaxed);
        busy_.store(false, std::memory_order_relaxed);
    }

private:
    // What a new worker starts from: its team and the generation it has seen.
    struct Start {
        Team* team;
        std::uint32_t seen;
    };

    bool tryHold() { return !busy_.exchange(true, std::memory_order_acquire); }

    void hold()
    {
        while (busy_.exchange(true, std::memory_order_acquire)) busy_.wait(true, std::memory_order_relaxed);
    }

    // The team held by one thread, released however its call ends.
    struct Held {
        Team& team;
        ~Held()
        {
            team.busy_.store(false, std::memory_order_release);
            team.busy_.notify_all();
        }
    };

    // Starts workers until there are `wanted` (fewer when the system refuses
    // a thread); returns how many there are.
    int startWorkers(int wanted)
    {
        while (static_cast<int>(workers_.size()) < wanted) {
            auto* start = new Start{this, generation_.load(std::memory_order_relaxed)};
            pthread_t worker;
            if (pthread_create(&worker, nullptr, serve, start) != 0) {
                delete start;
                break;
            }
            workers_.push_back(worker);
            workerCount_.store(static_cast<int>(workers_.size()), std::memory_order_relaxed);
        }
        return std::min(wanted, static_cast<int>(workers_.size()));
    }

    static void* serve(void* started)
    {
        const Start start = *static_cast<Start*>(started);
        delete static_cast<Start*>(started);
        start.team->serve(start.seen);
        return nullptr;
    }

    void serve(std::uint32_t seen)
    {
        for (;;) {
            seen = nextGeneration(seen);
            if (stopped_.load(std::memory_order_acquire)) return;
            std::uint32_t seat, seats;
            if (!Ticket::take(seats_, seen, seat, seats)) continue;
            work(seen, task_.load(std::memory_order_relaxed), context_.load(std::memory_order_relaxed));
        }
    }

    std::uint32_t nextGeneration(std::uint32_t seen)
    {
        const auto changed = [&] { return generation_.load(std::memory_order_acquire) != seen; };
        if (spinUntil(changed)) return generation_.load(std::memory_order_acquire);
        for (;;) {
            sleepers_.fetch_add(1, std::memory_order_seq_cst);
            if (generation_.load(std::memory_order_seq_cst) == seen) futexWait(generation_, seen);
            sleepers_.fetch_sub(1, std::memory_order_relaxed);
            if (changed()) return generation_.load(std::memory_order_acquire);
        }
    }

    // The task and context were read after the generation was seen; a task
    // claimed under that generation proves they are that call's, since the
    // next call writes them only after all of this call's tasks have run.
    void work(std::uint32_t generation, TaskFunction task, void* context)
    {
        runningTask = true;
        for (std::uint32_t k, tasks; Ticket::take(claims_, generation, k, tasks);) {
            task(context, k);
            const std::uint32_t finished = done_.fetch_add(1, std::memory_order_seq_cst) + 1;
            if (finished == tasks && callerSleeping_.load(std::memory_order_seq_cst)) futexWake(done_, 1);
        }
        runningTask = false;
    }

    void waitUntilDone(std::uint32_t tasks)
    {
        const auto finished = [&] { return done_.load(std::memory_order_acquire) == tasks; };
        if (spinUntil(finished)) return;
        callerSleeping_.store(true, std::memory_order_seq_cst);
        for (std::uint32_t d; (d = done_.load(std::memory_order_seq_cst)) != tasks;) futexWait(done_, d);
        callerSleeping_.store(false, std::memory_order_relaxed);
    }

    std::atomic<bool> busy_{false};     // held by the thread whose call the team serves
    std::atomic<bool> stopped_{false};  // the process is exiting: no more calls
    std::vector<pthread_t> workers_;
    std::atomic<int> workerCount_{0};
    alignas(64) std::atomic<std::uint32_t> generation_{0};  // the call being served; workers sleep on it
    std::atomic<int> sleepers_{0};
    std::atomic<TaskFunction> task_{nullptr};
    std::atomic<void*> context_{nullptr};
    alignas(64) std::atomic<std::uint64_t> claims_{0};  // tasks: generation, count, next
    alignas(64) std::atomic<std::uint64_t> seats_{0};   // workers: generation, how many may join, joined
    alignas(64) std::atomic<std::uint32_t> done_{0};    // tasks run; the caller sleeps on it
    std::atomic<bool> callerSleeping_{false};
};

// The process's team, never destroyed, so that a loop may run at any time.
// Its workers leave at exit, from a hook registered as the team is made:
// objects made later are destroyed before it and still have the workers;
// loops in the destructors of objects made earlier run on their caller's
// thread. A child of fork() has none of its parent's workers; the team
// forgets them and starts its own when a loop needs them.
Team& team()
{
    static Team* const current = [] {
        pthread_atfork(nullptr, nullptr, [] { team().forgetWorkers(); });
        std::atexit([] { team().stop(); });
        return new Team;
    }();
    return *current;
}

} // namespace

bool insideTasks() { return runningTask; }

int awakeWorkers() { return team().awake(); }

void runTasks(int threads, std::uint32_t tasks, TaskFunction task, void* context)
{
    if (threads <= 1 || tasks <= 1 || tasks > mostTasks || runningTask) {
        runAll(tasks, task, context);
        return;
    }
    team().run(threads, tasks, task, context);
}

} // namespace polyfold
