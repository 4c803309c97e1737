// The sanitizer run's options as the test preset sets them: a process whose
// dynamic TLS block lies where LeakSanitizer misreads it still ends cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SanitizerExit, ADynamicTlsBlockAnywhereKeepsTheLeakCheckWorking)
{
    const char* inherited = std::getenv("ASAN_OPTIONS");
    std::string options = "ASAN_OPTIONS=";
    // Inherited options come first: the sanitizer runtime reads the string from left to right and
    // a later setting overrides an earlier one, so the two quarantine sizes hold whatever the
    // caller had set.
    if (inherited != nullptr) options += std::string(inherited) + ":";
    options += "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(*e);
    // env stores bare pointers, so options must keep its buffer until posix_spawn has read it. The
    // loop above dropped the inherited ASAN_OPTIONS entry, which leaves the child with a single
    // one.
    env.push_back(options.data());
    env.push_back(nullptr);
    std::string program = POLYFOLD_DYNAMIC_TLS_AT_EXIT;
    std::string module = POLYFOLD_THREAD_LOCAL_MODULE;
    std::vector<char*> argv{program.data(), module.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "the allocator placed the block elsewhere";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "LeakSanitizer failed at exit (" << options << ")";
}

} // namespace
