#pragma once
// A part of the platform that the engine drives at fixed points of the frame
// (physics, audio, UI, rendering). Subsystems are optional: headless runs have
// no renderer, tests may have no physics.

namespace rw {

class GameObject;
class Scene;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Once per frame after Start, before the fixed steps and Update: input one
  // part of the game takes before the rest reads it (the back key).
  virtual void routeInput() {}
  // Once per fixed step, after every FixedUpdate.
  virtual void fixedStep(double /*dtSeconds*/) {}
  // After LateUpdate: UI and rendering.
  virtual void presentFrame() {}
  // Before a scene's objects go, and after a new scene's objects are awake.
  virtual void sceneUnloading(Scene& /*scene*/) {}
  virtual void sceneLoaded(Scene& /*scene*/) {}
  virtual void objectDestroying(GameObject& /*object*/) {}
  // After game code gave an object of a loaded scene another layer.
  virtual void layerChanged(GameObject& /*object*/) {}
};

}  // namespace rw
