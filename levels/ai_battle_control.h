#pragma once
// The camera director of a scene where bots fight each other: the scene's
// widgets switch between the fighters' own cameras and a top view, skipping
// the cameras of fighters already dead.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "levels/trigger_messages.h"

namespace korvane {

class MainDamageReciever;

class AiBattleControl : public engine::Component {
    KV_COMPONENT(AiBattleControl, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> camerasInScene;
    engine::Ref<engine::GameObject> topCamera;
    int lastCamera = 0;
    int deadCameras = 0;
    int cameraTime = 10;
    float lastTimeCameraChanged = 0;
    bool changeCamera = true;
    bool autoChange = true;
    engine::Ref<MainDamageReciever> damageRec;
    bool currentCamIsdead = false;

    void Start() override {}
    virtual void SetAutoChange(bool bo);
    virtual void RestartLevel();
    virtual void SetTopCamera();
    virtual void GetRandomCamera();
    virtual bool CameraIsDead(engine::GameObject* cam);

private:
    void SetCameraActive(int index, bool active);
};

}  // namespace korvane
