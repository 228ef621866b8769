/*
 * Ties each camera behaviour to the text name it is registered under.
 */
#include "game/camera/cameras.h"

#include "game/camera/bullet_cam_follow.h"
#include "game/camera/bullet_move_script.h"
#include "game/camera/bullet_slow_motion.h"
#include "game/camera/bullet_slow_motion_by_ray_cast.h"
#include "game/camera/cam_rotate.h"
#include "game/camera/cam_rotateand_zoom.h"
#include "game/camera/camera_animation.h"
#include "game/camera/camera_faider.h"
#include "game/camera/camera_follow_rotate.h"
#include "game/camera/character_ik.h"
#include "game/camera/smooth_follow.h"
#include "game/camera/target_look.h"
#include "platform/core/reflect.h"

namespace gs {

// A new camera class needs both its include and a line here. The text names are separate from the
// C++ ones: renaming a class does not change its registered name, and two classes that differ only
// by a suffix, such as BulletSlowMotion and BulletSlowMotionByRayCast, stay distinct entries.
void registerCameraClasses() {
    auto& r = Registry::global();
    r.add<CameraAnimation>("CameraAnimation");
    r.add<CamRotate>("CamRotate");
    r.add<CamRotateandZoom>("CamRotateandZoom");
    r.add<CameraFollowRotate>("CameraFollowRotate");
    r.add<SmoothFollow>("SmoothFollow");
    r.add<CameraFaider>("CameraFaider");
    r.add<TargetLook>("TargetLook");
    r.add<CharacterIK>("CharacterIK");
    r.add<BulletSlowMotion>("BulletSlowMotion");
    r.add<BulletSlowMotionByRayCast>("BulletSlowMotionByRayCast");
    r.add<BulletCamFollow>("BulletCamFollow");
    r.add<BulletMoveScript>("BulletMoveScript");
}

}  // namespace gs
