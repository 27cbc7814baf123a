#pragma once
// Base of every scene component: a piece of behaviour or data attached to one Object.
//
// Lifecycle, driven by the Scene:
// - Awake: once, after the component exists and (for scene files) every object, component and field
//   of the file is in place. Components added before the scene starts are awoken by Scene::Start
//   (or an earlier Scene::Awake); components added later are awoken at once.
// - Start: once, when the scene starts (or at once when added to a started scene). Every pending
//   Awake runs before any Start.
// - Within Awake and within Start, components run by ExecutionOrder() (lower first), then in the
//   order they were created. The game controller returns a low value so that its start-up runs
//   before any table element registers with it; engine components (meshes, colliders, bodies) use
//   lower values still so they are ready when game components awake.
// - OnDestroy: once, when the object is destroyed or the scene is torn down.
// Awake and Start run for inactive objects too; OnActiveChanged reports changes of
// Object::ActiveInHierarchy after Awake.
//
// Physics events (see engine/physics/README.md) arrive as the virtual On... calls below, on every
// component of the objects involved, after the physics step that produced them.

#include <cstdint>

namespace engine {

class Object;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object this component is attached to.
    Object& GetObject() const { return *object; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    /// Lower values run their Awake and Start earlier; 0 by default.
    virtual int ExecutionOrder() const { return 0; }

    /// Set-up once everything of the scene is in place.
    virtual void Awake() {}
    /// Runs when the scene starts, after every Awake.
    virtual void Start() {}
    /// Runs once before the component is freed.
    virtual void OnDestroy() {}
    /// The object's ActiveInHierarchy changed (only after Awake).
    virtual void OnActiveChanged(bool activeInHierarchy) { (void)activeInHierarchy; }

    /// A contact between a collider of this object and another began in the last physics step.
    virtual void OnCollisionBegin(const Collision& collision) { (void)collision; }
    /// A collider entered a sensor; called on the sensor's object and on the entering collider's object.
    virtual void OnSensorEnter(Collider& sensor, Collider& other) {
        (void)sensor;
        (void)other;
    }
    /// A collider left a sensor; called on the same objects as OnSensorEnter.
    virtual void OnSensorLeave(Collider& sensor, Collider& other) {
        (void)sensor;
        (void)other;
    }

    bool IsAwake() const { return awake; }
    bool IsStarted() const { return started; }
    /// True from the moment its OnDestroy is about to run.
    bool IsBeingDestroyed() const { return destroyed; }

private:
    friend class Object;
    friend class Scene;

    Object* object = nullptr;
    std::uint64_t sequence = 0;
    bool awake = false;
    bool started = false;
    bool destroyed = false;
};

}  // namespace engine
