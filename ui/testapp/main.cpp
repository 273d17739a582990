// The media device test program: lists the media platform's devices, makes one the active device
// and shows the camera beside its H.264 feedback loop.
#include "ui/pc/MediaTest/MediaTestApplication.h"

int main(int argc, char** argv)
{
    return MediaTest::run(argc, argv);
}
