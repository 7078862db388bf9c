// The desktop window's backend: pixman wherever SDL's "accelerated" renderer would draw on the CPU.
#include <gtest/gtest.h>

#include "platform/desktop/WindowBackend.h"

TEST(WindowBackend, SoftwareRasterisersGoToPixmanAndGpusKeepSdl) {
    struct Case {
        const char* sdl;
        const char* gl;
        WindowBackend want;
    };
    const Case cases[] = {
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", WindowBackend::Pixman},
        {"opengles2", "llvmpipe (LLVM 15.0.6, 128 bits)", WindowBackend::Pixman},
        {"opengl", "softpipe", WindowBackend::Pixman},
        {"opengl", "Mesa DRI swrast", WindowBackend::Pixman},
        {"opengl", "Software Rasterizer", WindowBackend::Pixman},
        {"opengl", "zink (llvmpipe (LLVM 15.0.6, 256 bits))", WindowBackend::Pixman},
        {"opengl", "GDI Generic", WindowBackend::Pixman},
        {"opengl", "D3D12 (Microsoft Basic Render Driver)", WindowBackend::Pixman},
        {"software", "", WindowBackend::Pixman},
        {"", "", WindowBackend::Pixman},
        // A hardware driver that names the LLVM it compiles shaders with is still a GPU.
        {"opengl", "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
         WindowBackend::Accelerated},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", WindowBackend::Accelerated},
        {"opengl", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", WindowBackend::Accelerated},
        {"opengles2", "Mali-G52", WindowBackend::Accelerated},
        {"opengl", "virgl", WindowBackend::Accelerated},
        // GL's string is only asked of GL renderers; an unreadable one is taken as a GPU.
        {"opengl", "", WindowBackend::Accelerated},
        {"direct3d11", "", WindowBackend::Accelerated},
        {"metal", "", WindowBackend::Accelerated},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseWindowBackend(c.sdl, c.gl), c.want) << c.sdl << " / " << c.gl;
}

TEST(WindowBackend, TheOverrideNamesEitherBackendAndIgnoresTheRest) {
    EXPECT_EQ(ForcedWindowBackend("pixman"), WindowBackend::Pixman);
    EXPECT_EQ(ForcedWindowBackend("PIXMAN"), WindowBackend::Pixman);
    EXPECT_EQ(ForcedWindowBackend("gpu"), WindowBackend::Accelerated);
    EXPECT_EQ(ForcedWindowBackend(""), std::nullopt);
    EXPECT_EQ(ForcedWindowBackend("vulkan"), std::nullopt);
}
