#include "graphics/tile_pixels.h"
