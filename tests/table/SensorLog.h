#pragma once
// Records what the table's sensor volumes report, in order: added to every object of a started or
// awoken table scene that carries a TableSensor.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "table/TableSensor.h"

class SensorLog {
public:
    struct Event {
        std::int32_t id;
        bool entered;
        bool operator==(const Event& other) const { return id == other.id && entered == other.entered; }
    };

    /// Listens on every sensor under root.
    void Attach(engine::Object& root) {
        for (TableSensor* sensor : root.GetComponentsInChildren<TableSensor>()) {
            sensor->GetObject().AddComponent<Listener>(*this, sensor->id);
        }
    }
    const std::vector<Event>& Events() const { return events; }
    void Clear() { events.clear(); }
    /// Position of the first event, or -1.
    int Find(std::int32_t id, bool entered) const {
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i] == Event{id, entered}) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    class Listener : public engine::Component {
    public:
        Listener(SensorLog& logIn, std::int32_t idIn) : log(logIn), id(idIn) {}
        void OnSensorEnter(engine::Collider&, engine::Collider&) override {
            log.events.push_back({id, true});
        }
        void OnSensorLeave(engine::Collider&, engine::Collider&) override {
            log.events.push_back({id, false});
        }

    private:
        SensorLog& log;
        std::int32_t id;
    };

    std::vector<Event> events;
};
