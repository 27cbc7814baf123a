/*
 * Drives component lifecycles through two queues of plain pointers, one for Awake and one for
 * Start. Register numbers each new component and puts it in both, and the queues are drained in
 * sorted rounds until they are empty. Once the scene has started, a registration outside a batch
 * drains them at once. Forget takes components out of both queues before their objects are freed,
 * so the queues never keep a dangling pointer.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/ObjectNotFoundError.h"

namespace engine {

Scene::Scene(std::string nameIn) : name(std::move(nameIn)), root(std::make_unique<Object>(*this, "")) {}

Scene::~Scene() {
    // From here on, a component added by an OnDestroy is numbered but not queued, so it is never
    // awoken.
    tearingDown = true;
    pendingAwake.clear();
    pendingStart.clear();
    Forget(*root);
    root.reset();
    systems.clear();
}

Object& Scene::CreateObject(std::string objectName, Object* parent) {
    Object& under = parent != nullptr ? *parent : *root;
    return under.CreateChild(std::move(objectName));
}

void Scene::Destroy(Object& object) {
    if (&object == root.get()) {
        return;
    }
    Forget(object);
    Object* parent = object.parent;
    auto& siblings = parent->children;
    // Searched for only after Forget, because an OnDestroy may have changed the parent's list.
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
    if (it != siblings.end()) {
        // Keep the object alive until it is out of the list, so that its destructor never sees a
        // half-updated parent.
        std::unique_ptr<Object> doomed = std::move(*it);
        siblings.erase(it);
    }
}

// Visits the subtree children first, last child to first. It only unqueues components and runs
// OnDestroy; freeing the objects is left to the caller.
void Scene::Forget(Object& object) {
    for (std::size_t i = object.children.size(); i-- > 0;) {
        Forget(*object.children[i]);
    }
    for (auto& component : object.components) {
        Component* c = component.get();
        std::erase(pendingAwake, c);
        std::erase(pendingStart, c);
        if (!c->destroyed) {
            // Set before the call, so a nested Destroy reaching this component does not run
            // OnDestroy twice.
            c->destroyed = true;
            c->OnDestroy();
        }
    }
}

void Scene::Register(Component& component) {
    component.sequence = nextSequence++;
    if (tearingDown) {
        return;
    }
    pendingAwake.push_back(&component);
    pendingStart.push_back(&component);
    if (started && batchDepth == 0) {
        Start();
    }
}

void Scene::EndBatch() {
    // Batches nest: with two open, the first EndBatch lowers the depth to 1 and runs nothing, and
    // the second reaches 0 and flushes. An EndBatch without an open batch is ignored.
    if (batchDepth > 0 && --batchDepth == 0 && started) {
        Start();
    }
}

void Scene::SortByExecutionOrder(std::vector<Component*>& batch) {
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
        if (a->ExecutionOrder() != b->ExecutionOrder()) {
            return a->ExecutionOrder() < b->ExecutionOrder();
        }
        return a->sequence < b->sequence;
    });
}

// Takes the batch by value because pendingAwake shrinks and grows while the components run.
void Scene::RunAwake(std::vector<Component*> batch) {
    SortByExecutionOrder(batch);
    for (Component* component : batch) {
        // An earlier Awake may have destroyed this component or already run it (nested flush).
        if (std::find(pendingAwake.begin(), pendingAwake.end(), component) == pendingAwake.end()) {
            continue;
        }
        std::erase(pendingAwake, component);
        if (!component->awake && !component->destroyed) {
            component->awake = true;
            component->Awake();
        }
    }
}

void Scene::RunStart(std::vector<Component*> batch) {
    SortByExecutionOrder(batch);
    for (Component* component : batch) {
        if (std::find(pendingStart.begin(), pendingStart.end(), component) == pendingStart.end()) {
            continue;
        }
        // Removed before Start runs, so a nested flush cannot pick the same component again.
        std::erase(pendingStart, component);
        if (!component->started && !component->destroyed) {
            component->started = true;
            component->Start();
        }
    }
}

void Scene::Awake() {
    // Awake may add components; they join the queue and are handled in the next round.
    while (!pendingAwake.empty()) {
        RunAwake(pendingAwake);
    }
}

void Scene::Start() {
    Awake();
    // Set only after the first Awake pass, so components added during that pass just queue. Later,
    // a Start that adds a component flushes at once, which also starts the rest of the current
    // round; the outer loop then skips those.
    started = true;
    while (!pendingStart.empty()) {
        // Repeated each round so that anything still waiting is awoken before the next Starts.
        Awake();
        RunStart(pendingStart);
    }
}

Object* Scene::FindOptional(std::string_view path) const {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    return root->FindOptional(path);
}

Object& Scene::FindRequired(std::string_view path) const {
    Object* found = FindOptional(path);
    if (found == nullptr) {
        std::string full;
        // FindOptional strips slashes from its own copy, so path is still as given here; "a/b" and
        // "/a/b" are both reported as "/a/b".
        if (path.empty() || path.front() != '/') {
            full.push_back('/');
        }
        full.append(path);
        throw ObjectNotFoundError(full, "scene object not found: \"" + full + "\"");
    }
    return *found;
}

}  // namespace engine
