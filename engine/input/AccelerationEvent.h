#pragma once
// One accelerometer reading queued for the current frame.

namespace engine {

struct AccelerationEvent {
    float x = 0;          ///< acceleration along the device's x axis, in standard gravities (g)
    float y = 0;          ///< along y, in g
    float z = 0;          ///< along z, in g; a device lying face up at rest reads about -1
    float deltaTime = 0;  ///< seconds since the previous reading
};

}  // namespace engine
