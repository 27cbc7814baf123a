/*
 * Connects a curve to the thing it animates and moves plain float arrays in and out of it. Bind
 * does the searching and validation once and keeps raw pointers to the object, component and
 * registered field; Write and Read then only switch on the kind and use those pointers, so the
 * object and component must outlive the binding. Both use the same number layout for a kind, which
 * lets a value that was read be blended and written back. FindMethod does the matching look-up for
 * methods called by name.
 */
#include "engine/anim/PropertyBinding.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// The up direction to turn with: the world's, except near a straight-down (or -up) view, where the
// object's own up takes over gradually (fully within 10 degrees of vertical, not at all beyond 40), so
// a path through a straight-down view never spins the picture.
Vector3 UpHint(const Vector3& forward, const Vector3& ownUp) {
    // Expects forward at unit length, since its y is taken as the cosine of the angle from
    // vertical.
    const Vector3 worldUp(0.0f, 1.0f, 0.0f);
    // Rounding can push a unit vector's y slightly over 1, where acos would give NaN, hence the
    // min. The absolute value treats looking up and looking down alike.
    const float fromVertical = glm::degrees(std::acos(std::min(std::abs(forward.y), 1.0f)));
    // Smoothstep from 0 at 10 degrees to 1 at 40. At 25 degrees s is 0.5 and w is 0.5, an even
    // mix; at 16 degrees s is 0.2 and w about 0.1, so the object's own up still dominates.
    const float s = std::clamp((fromVertical - 10.0f) / 30.0f, 0.0f, 1.0f);
    const float w = s * s * (3.0f - 2.0f * s);
    const Vector3 hint = ownUp * (1.0f - w) + worldUp * w;
    // A hint parallel to forward gives a cross product near zero and no sideways axis to build a
    // rotation from, so the object's own up is used instead.
    const Vector3 across = glm::cross(hint, forward);
    return glm::dot(across, across) > 1e-8f ? hint : ownUp;
}

}  // namespace

PropertyBinding PropertyBinding::Bind(Object& root, const ClipCurve& curve, const std::string& owner) {
    PropertyBinding binding;
    binding.kind = curve.kind;
    binding.count = curve.curve.Count();
    // An empty path means root itself.
    binding.object = curve.path.empty() ? &root : root.FindOptional(curve.path);
    const std::string where = owner + ": curve \"" + curve.property + "\" of \"" + curve.path + "\"";
    if (binding.object == nullptr) {
        throw std::runtime_error(where + ": no object \"" + curve.path + "\" under \"" + root.Path() + "\"");
    }
    switch (curve.kind) {
        case AnimatedProperty::ACTIVE:
            binding.discrete = true;
            break;
        // The renderer is required here because Write and Read cast and use the component without
        // a null check.
        case AnimatedProperty::MATERIAL_COLOR:
            binding.component = binding.object->GetComponentOptional<MeshRenderer>();
            binding.colorProperty = curve.component;
            if (binding.component == nullptr) {
                throw std::runtime_error(where + ": object \"" + binding.object->Path() +
                                         "\" has no MeshRenderer");
            }
            break;
        case AnimatedProperty::FIELD: {
            // The first component whose registered type name matches decides. If it lacks the
            // field, binding fails at once rather than trying a later component of the same type.
            for (const auto& component : binding.object->Components()) {
                const ComponentMembers::ClassMembers* members = ComponentMembers::Global().Find(*component);
                if (members == nullptr || members->typeName != curve.component) {
                    continue;
                }
                auto it = members->fields.find(curve.member);
                if (it == members->fields.end()) {
                    throw std::runtime_error(where + ": " + curve.component + " has no animated field \"" +
                                             curve.member + "\"");
                }
                binding.component = component.get();
                // Points at the registry's own entry rather than a copy, so that entry must stay
                // in place as long as the binding is used.
                binding.field = &it->second;
                break;
            }
            if (binding.field == nullptr) {
                throw std::runtime_error(where + ": object \"" + binding.object->Path() + "\" has no " +
                                         curve.component);
            }
            // Field accessors get a bare float pointer with no length, so this is where the two
            // sizes are made to agree.
            if (binding.field->count != binding.count) {
                throw std::runtime_error(where + ": the field takes " + std::to_string(binding.field->count) +
                                         " numbers, the keys give " + std::to_string(binding.count));
            }
            binding.discrete = binding.field->discrete;
            break;
        }
        // Position, rotation, scale and target need only the object, whose transform is fetched on
        // each use.
        default:
            break;
    }
    return binding;
}

// The array must hold at least count floats; its length cannot be checked here.
void PropertyBinding::Write(const float* v) const {
    Transform& transform = object->GetTransform();
    switch (kind) {
        case AnimatedProperty::POSITION:
            transform.SetLocalPosition(Vector3(v[0], v[1], v[2]));
            break;
        case AnimatedProperty::ROTATION:
            transform.SetLocalRotation(QuaternionXYZW(v[0], v[1], v[2], v[3]));
            break;
        case AnimatedProperty::SCALE:
            transform.SetLocalScale(Vector3(v[0], v[1], v[2]));
            break;
        case AnimatedProperty::TARGET: {
            // The point is in the parent's frame; the turn is made in world space so "up" is the world's.
            const Object* parent = object->Parent();
            // Without a parent the point is already in world space.
            const Vector3 target = parent != nullptr
                                       ? parent->GetTransform().TransformPoint(Vector3(v[0], v[1], v[2]))
                                       : Vector3(v[0], v[1], v[2]);
            const Vector3 forward = target - transform.Position();
            const float length = glm::length(forward);
            // A target at the object's own position gives no direction, so the rotation is left as
            // it was. The test also guards the division by length below.
            if (length > 1e-6f) {
                transform.SetRotation(
                    Rotation::LookRotation(forward, UpHint(forward / length, transform.Up())));
            }
            break;
        }
        case AnimatedProperty::ACTIVE:
            // Values from 0.5 up mean active. SetActive is called only on a change, so a curve
            // holding its value does not repeat the call every frame.
            if (object->ActiveSelf() != (v[0] >= 0.5f)) {
                object->SetActive(v[0] >= 0.5f);
            }
            break;
        case AnimatedProperty::MATERIAL_COLOR: {
            auto* renderer = static_cast<MeshRenderer*>(component);
            // Changes one colour in a copy of the block and sets it back, so that other properties
            // already overridden on the renderer are kept.
            MaterialPropertyBlock block = renderer->GetPropertyBlock();
            block.SetColor(colorProperty, glm::vec4(v[0], v[1], v[2], v[3]));
            renderer->SetPropertyBlock(block);
            break;
        }
        case AnimatedProperty::FIELD:
            field->write(*component, v);
            break;
    }
}

void PropertyBinding::Read(float* v) const {
    const Transform& transform = object->GetTransform();
    switch (kind) {
        case AnimatedProperty::POSITION: {
            const Vector3 p = transform.LocalPosition();
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
            break;
        }
        case AnimatedProperty::ROTATION: {
            const Quaternion q = transform.LocalRotation();
            v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
            break;
        }
        case AnimatedProperty::SCALE: {
            const Vector3 s = transform.LocalScale();
            v[0] = s.x, v[1] = s.y, v[2] = s.z;
            break;
        }
        // A rotation does not record how far away its target was, so a point at a fixed distance
        // along the current facing is used. Blending can then start from the direction the object
        // already has.
        case AnimatedProperty::TARGET: {
            // The point 10 units ahead, in the parent's frame.
            const Vector3 ahead = transform.TransformPoint(Vector3(0.0f, 0.0f, 10.0f));
            const Object* parent = object->Parent();
            const Vector3 local =
                parent != nullptr ? parent->GetTransform().InverseTransformPoint(ahead) : ahead;
            v[0] = local.x, v[1] = local.y, v[2] = local.z;
            break;
        }
        case AnimatedProperty::ACTIVE:
            v[0] = object->ActiveSelf() ? 1.0f : 0.0f;
            break;
        case AnimatedProperty::MATERIAL_COLOR: {
            const auto* renderer = static_cast<const MeshRenderer*>(component);
            glm::vec4 color(1.0f);
            // The renderer's own override comes first, then the shared material's colour, and
            // white if there is neither.
            if (!renderer->GetPropertyBlock().TryGetColor(colorProperty, color) &&
                renderer->SharedMaterial()) {
                color = renderer->SharedMaterial()->GetColor(colorProperty);
            }
            v[0] = color.r, v[1] = color.g, v[2] = color.b, v[3] = color.a;
            break;
        }
        case AnimatedProperty::FIELD:
            field->read(*component, v);
            break;
    }
}

// Pointers that a kind does not use stay null in both bindings and compare equal, so two position
// curves on one object match, while two colours of one renderer differ by colorProperty.
bool PropertyBinding::SameTarget(const PropertyBinding& other) const {
    return object == other.object && kind == other.kind && component == other.component &&
           field == other.field && colorProperty == other.colorProperty;
}

// Callers must test method for null before using Call, which dereferences both pointers.
BoundMethod FindMethod(const Object& object, std::string_view name) {
    for (const auto& component : object.Components()) {
        if (const ComponentMembers::Method* method =
                ComponentMembers::Global().FindMethod(*component, name)) {
            return BoundMethod{component.get(), method};
        }
    }
    return BoundMethod{};
}

}  // namespace engine
