#pragma once
// Intro and menu cameras: the level intro's flight, orbiting and chasing showcase cameras, the
// fade overlay, face-the-player and hand poses.
namespace gs {

// Registers the camera classes with the global registry (idempotent).
void registerCameraClasses();

}  // namespace gs
