#pragma once

// The field codecs the records use: sprites, clips and materials by asset path.
#include "engine/assets/sprite_codec.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/render/material_codec.h"
