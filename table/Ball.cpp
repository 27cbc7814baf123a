#include "table/Ball.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"
#include "table/ElementParts.h"

void Ball::Awake() {
    startPosition = GetTransform().Position();
    body = GetObject().GetComponent<engine::RigidBody>();
    if (body != nullptr) {
        body->SetSleepThreshold(0.0f);
    }
    bodyCollider = GetObject().GetComponent<engine::Collider>();
    meshRenderer = GetObject().GetComponent<engine::MeshRenderer>();
    burnoutSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "burnoutSpeaker");
    engineSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "engineSpeaker");
    ohYeahSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "ohYeahSpeaker");
    slideSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "slideSpeaker");
    albedoColor = {1.0f, 1.0f, 1.0f, 1.0f};
    glowColor = {0.0f, 0.0f, 0.0f, 1.0f};
    pointLight = ElementParts::Child<engine::Light>(GetObject(), "Light");
    if (pointLight != nullptr) {
        pointLight->enabled = false;
    }
    sqrMaxVelocity = 324.0f;
}

void Ball::Start() {
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

void Ball::ManagedFixedUpdate() {}

void Ball::UpdateEngine() {}

void Ball::StopEngine() {
    if (engineSpeaker != nullptr) {
        engineSpeaker->Stop();
    }
    currEngineVolume = 0.0f;
    dstEngineVolume = 0.0f;
}

void Ball::Reset() {
    if (body != nullptr) {
        body->SetWorldPose(startPosition, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
    } else {
        GetTransform().SetPosition(startPosition);
    }
    pausedVelocity = engine::Vector3(0.0f);
    pausedAngularVelocity = engine::Vector3(0.0f);
    ResetMaterialColors();
}

void Ball::ResetMaterialColors() {
    albedoColor = {1.0f, 1.0f, 1.0f, 1.0f};
    glowColor = {0.0f, 0.0f, 0.0f, 1.0f};
    if (meshRenderer != nullptr) {
        meshRenderer->OwnMaterial().SetColor(Game::_EmissionColorID, glowColor);
        meshRenderer->OwnMaterial().SetColor(Game::_ColorID, albedoColor);
    }
    if (pointLight != nullptr) {
        pointLight->enabled = false;
    }
}

void Ball::SetAlbedoColor(float r, float g, float b) {
    albedoColor = {r, g, b, albedoColor.a};
    if (meshRenderer != nullptr) {
        meshRenderer->OwnMaterial().SetColor(Game::_ColorID, albedoColor);
    }
}

void Ball::SetGlowColor(float r, float g, float b) {
    glowColor = {r, g, b, glowColor.a};
    if (meshRenderer != nullptr) {
        meshRenderer->OwnMaterial().SetColor(Game::_EmissionColorID, glowColor);
    }
    if (pointLight != nullptr) {
        pointLight->enabled = r > 0.001f || g > 0.001f || b > 0.001f;
        pointLight->color = glowColor;
    }
}

// Discrete detection before the body turns kinematic; continuous again only once it is dynamic.
void Ball::Pause() {
    if (paused) {
        return;
    }
    if (body != nullptr) {
        pausedVelocity = body->Velocity();
        pausedAngularVelocity = body->AngularVelocity();
        body->SetContinuousCollision(false);
        body->SetKinematic(true);
        if (bodyCollider != nullptr) {
            bodyCollider->SetEnabled(false);
        }
    }
    if (engineSpeaker != nullptr) {
        engineSpeaker->Pause();
    }
    paused = true;
}

void Ball::Resume() {
    if (!paused) {
        return;
    }
    if (body != nullptr) {
        if (bodyCollider != nullptr) {
            bodyCollider->SetEnabled(true);
        }
        body->SetKinematic(false);
        body->SetContinuousCollision(true);
        body->SetVelocity(pausedVelocity);
        body->SetAngularVelocity(pausedAngularVelocity);
        body->WakeUp();
    }
    if (engineSpeaker != nullptr) {
        engineSpeaker->UnPause();
    }
    paused = false;
}
