/*
 * Each Register call ties the string a scene's JSON gives as a component's "type" to a C++ class,
 * and the Field calls chained to it tie further strings to that class's member pointers. The
 * compiler checks the pointers but not the strings, so a renamed string must change in the scenes
 * too.
 */
#include "table/TableComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "table/Ball.h"
#include "table/Bumper.h"
#include "table/ElectricPlate.h"
#include "table/Gearbox.h"
#include "table/Hand.h"
#include "table/Mushroom.h"
#include "table/OneWayGate.h"
#include "table/Pusher.h"
#include "table/Speedometer.h"
#include "table/TableHitSwitch.h"
#include "table/TableHitSwitchGroup.h"
#include "table/TableSensor.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "table/Tachometer.h"
#include "table/VertexGroups.h"

void RegisterTableComponents(engine::ComponentRegistry& registry) {
    registry.Register<Ball>("Ball");
    registry.Register<Hand>("Hand")
        .Field("side", &Hand::side)
        .Field("tilt", &Hand::tilt)
        .Field("force", &Hand::force);
    // Only the two accelerations are scene-set; the other public members, such as touch and the
    // travel limits, are runtime state.
    registry.Register<Pusher>("Pusher")
        .Field("stretchForce", &Pusher::stretchForce)
        .Field("pushForce", &Pusher::pushForce);
    registry.Register<Bumper>("Bumper").Field("force", &Bumper::force);
    registry.Register<Mushroom>("Mushroom").Field("bounceForce", &Mushroom::bounceForce);
    registry.Register<OneWayGate>("OneWayGate").Field("openAngle", &OneWayGate::openAngle);
    registry.Register<TableSensor>("TableSensor").Field("id", &TableSensor::id);
    // force defaults to 0, below the 0.001 threshold, so a target kicks only if its scene sets a
    // larger value.
    registry.Register<TableHitSwitch>("TableHitSwitch")
        .Field("id", &TableHitSwitch::id)
        .Field("force", &TableHitSwitch::force);
    // Takes no fields: its targets are gathered from the hierarchy, so their order there sets the
    // indices and the saved-record order.
    registry.Register<TableHitSwitchGroup>("TableHitSwitchGroup");
    registry.Register<TableSwitch>("TableSwitch");
    registry.Register<TableSwitchGroup>("TableSwitchGroup");
    registry.Register<ElectricPlate>("ElectricPlate");
    registry.Register<Gearbox>("Gearbox");
    // Get loads the asset on demand, so a gauge can ask for groups before this component's Start.
    registry.Register<VertexGroups>("VertexGroups").Field("data", &VertexGroups::data);
    registry.Register<Speedometer>("Speedometer");
    registry.Register<Tachometer>("Tachometer");
}
