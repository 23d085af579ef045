"""What a play scene's car gets so that driving sounds and looks like driving: the engine note with
its gearbox, tyre squeal, landing thumps, dust and skid marks, the bang of a hard knock, and the
crash's burst and bang.
make_gameplay.py's vehicle() adds these components and children to every car; both play scenes
hold one SkidMarks object and the chase camera's CameraShake.
"""

from scene_kit import obj, r, vec
from vehicle_figures import figures

SKID_MARKS = "/SkidMarks"
CAMERA = "/MainCamera"

# Each engine's voice: gears, and the pitch of the engine loops at idle and at the redline. A big
# slow engine growls low in few gears, a small sharp one sings high in many.
DEFAULT_VOICE = (5, 0.7, 2.3)
VOICES = {
    "MONSTER": (4, 0.5, 1.6),
    "PICKUP": (5, 0.6, 1.9),
    "RANGER": (5, 0.62, 2.0),
    "ROADSTER": (6, 0.8, 2.6),
    "RALLY": (6, 0.78, 2.5),
}
# The top gear reaches the redline a little above the top speed, so a flat-out car sings just under it.
TOP_GEAR_HEADROOM = 1.05
# Gears bunch up towards the top, as a road car's do: gear k of n tops out at (k / n) ** GEAR_SPREAD.
GEAR_SPREAD = 0.75


def gear_tops(v):
    """The speed (km/h) at the redline in each gear, lowest first, from the tuning's top speed."""
    gears = VOICES.get(v.name, DEFAULT_VOICE)[0]
    top = figures(v.tuning).top_kmh * TOP_GEAR_HEADROOM
    return [r(top * ((k + 1) / gears) ** GEAR_SPREAD) for k in range(gears)]


def components(path, v):
    """The car's own components: the engine note, squeal, thumps, dust and marks, knocks, the crash."""
    _, idle_pitch, redline_pitch = VOICES.get(v.name, DEFAULT_VOICE)
    return [
        {"type": "EngineNote", "idleLoop": path, "loadLoop": path + "/EngineLoad", "gearTopKmh": gear_tops(v),
         "idlePitch": idle_pitch, "redlinePitch": redline_pitch},
        {"type": "TyreSqueal", "squeal": path + "/TyreSqueal"},
        {"type": "LandingThump", "thump": path + "/LandingThump", "shake": CAMERA},
        # The dust flies in the world, so the stream can sit on the car itself.
        {"type": "ParticleStream", "capacity": 160, "growth": 1.5},
        {"type": "WheelDust", "dust": path},
        {"type": "TyreMarks", "marks": SKID_MARKS},
        {"type": "CrashFeedback", "burst": path + "/CrashBurst", "impact": path + "/CrashImpact", "shake": CAMERA},
        {"type": "ImpactFeedback", "hit": path + "/HitSound", "shake": CAMERA, "sparks": path + "/HitSparks"},
    ]


def children():
    """The sound sources and the bursts the components above play."""
    return [
        obj("EngineLoad", components=[{"type": "AudioSource", "clip": "engine_load", "loop": True, "volume": 0,
                                       "playOnAwake": True}]),
        obj("TyreSqueal", components=[{"type": "AudioSource", "clip": "tyre_squeal", "loop": True, "volume": 0}]),
        obj("LandingThump", components=[{"type": "AudioSource", "clip": "landing_thump"}]),
        obj("CrashImpact", components=[{"type": "AudioSource", "clip": "crash_impact"}]),
        obj("HitSound", components=[{"type": "AudioSource", "clip": "crash_impact"}]),
        obj("HitSparks", components=[
            {"type": "ParticleBurst", "count": 40, "color": vec(1, 0.7, 0.25, 1), "speed": 7, "lifetime": 0.7,
             "size": 0.22, "playOnAwake": False}]),
        # Sparks and bits flying off the nose.
        obj("CrashBurst", position=(0, 0.6, 2.0), components=[
            {"type": "ParticleBurst", "count": 90, "color": vec(1, 0.62, 0.16, 1), "speed": 11, "lifetime": 1.1,
             "size": 0.32, "playOnAwake": False}]),
    ]


def skid_marks():
    """The marks every car's tyres lay, all in one see-through mesh at the origin."""
    return obj("SkidMarks", components=[
        {"type": "MeshRenderer", "mesh": "plane", "color": vec(1, 1, 1, 0.99)},
        {"type": "SkidMarks"},
    ])


def camera_shake():
    return {"type": "CameraShake"}
