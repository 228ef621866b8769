#include "game/camera/camera_faider.h"
