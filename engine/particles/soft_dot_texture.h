#pragma once

namespace engine {

class Texture;

// A white disc whose alpha fades smoothly to 0 at its rim: what particles without a sprite
// draw. Made on first use and shared by every system of the process.
const Texture& SoftDotTexture();

}  // namespace engine
