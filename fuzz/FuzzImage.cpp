// Image loading for textures: any file gives a texture (the image or the placeholder), and a
// texture's pixel store matches its size.

#include "engine/render/Texture2D.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::setConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const auto path = fuzz_support::scratchFolder() / "image.png";
    fuzz_support::writeFile(path, data, size);
    const auto texture = engine::Texture2D::loadImage(path);
    if (!texture || texture->width() < 1 || texture->height() < 1) __builtin_trap();
    if (texture->getPixels().size() != static_cast<size_t>(texture->width()) * texture->height()) __builtin_trap();
    return 0;
}
