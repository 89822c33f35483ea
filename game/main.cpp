#include "game/entry.h"
#include "platform/platform.h"

int main(int, char** argv) {
    EnterProgramFolder(argv[0]);
    return GameMain();
}
