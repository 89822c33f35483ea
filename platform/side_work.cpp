/*
 * Runs the given work after earlier work ends: assigning to a still joinable std::thread would
 * terminate the program.
 */
#include "platform/side_work.h"

#include "platform/os.h"

void SideWork::Start(std::function<void()> work) {
    Wait();
    if (SystemHasThreads()) thread = std::thread(std::move(work));
    else work();
}
