// A module loaded with dlopen: its one thread-local variable lives in a
// dynamic TLS block, which the C library allocates with malloc on first use.
extern "C" char* polyfoldThreadLocal()
{
    static thread_local char value[8];
    return value;
}
