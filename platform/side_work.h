// Work done beside the game's thread: on a thread of its own where the system
// has threads, else (the web page) on the caller's thread, at once, when it
// is started. Whoever uses its results waits for it first.
#pragma once
#include <functional>
#include <thread>

class SideWork {
public:
    SideWork() = default;
    SideWork(const SideWork&) = delete;
    SideWork& operator=(const SideWork&) = delete;
    ~SideWork() { Wait(); }
    // Starts the work, after waiting for any started before.
    void Start(std::function<void()> work);
    // Returns once the work is done.
    void Wait() {
        if (thread.joinable()) thread.join();
    }

private:
    std::thread thread;
};
