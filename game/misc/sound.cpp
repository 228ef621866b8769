#include "game/misc/sound.h"
