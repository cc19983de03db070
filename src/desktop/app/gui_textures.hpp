#pragma once

// The GUI's textures as the App sees them: pictures handed to the window's renderer by name,
// drawn later through an opaque id. The window shell implements it over its graphics API; tests
// count what is made and released.

#include <cstdint>
#include <string_view>

#include "desktop/app/frame_check.hpp"

namespace orv2::desktop::app {

using TextureId = std::uint64_t;

class GuiTextures {
 public:
  virtual ~GuiTextures() = default;
  // A new texture holding the picture, sampled nearest-neighbour so that pixels stay sharp.
  virtual TextureId create(std::string_view name, const RgbaPicture& picture) = 0;
  // Writes a new picture, of any size, into a texture made here.
  virtual void replace(TextureId texture, const RgbaPicture& picture) = 0;
  virtual void release(TextureId texture) = 0;
};

}  // namespace orv2::desktop::app
