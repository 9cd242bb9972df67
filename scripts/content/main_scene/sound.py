"""Where the city is heard from and the engines in it: the cameras the player looks through
carry the audio listener, and every car with a controller (the player's vehicle and the
traffic) plays its engine note, placed at the car so that it fades with distance. The driving
camera plays the city's ambience too, as the walking camera does (the two are never on
together; the ball's camera comes on beside the walking one, so it has none). The playable
characters' footfalls follow their steps, and the ball's blast bursts with a bang placed where
the car was. The fighters' voices (a punch as they strike, a cry when hit) and the stunt bike of
level 3's opening are placed where they are, so a fight across the street sounds farther off
than one beside the player. Runs after the characters, cars, fighters and cameras exist
(player.py, story_director.py, vehicles.py, enemies.py, upload_stunt_office.py)."""
from scene_tools import comp, ref

ORDER = 97

# The cameras of walking, driving and the ball; with several on, the one switched on last is
# heard through.
LISTENING_CAMERAS = ("MainCamera", "VehicleCamera", "BallCamera")

# Metres: the driver's camera rides about 7 m behind the car and hears it in full; a parked
# car falls silent once the player has walked 45 m away. Traffic is quieter and nearer.
PLAYER_ENGINE = dict(volume=0.7, minDistance=8.0, maxDistance=45.0)
TRAFFIC_ENGINE = dict(volume=0.45, minDistance=4.0, maxDistance=30.0)
# A bang is heard across the streets: a real sound's fall (minDistance / distance) beyond 10 m.
BLAST = dict(volume=1.0, spatialBlend=1.0, minDistance=10.0, maxDistance=300.0, rolloffMode="Logarithmic")
# A fighter's voice: in full within 4 m (the walking camera rides about 5 m behind the player,
# so a fighter at the player's side is heard nearly in full), half across a 20 m street,
# silent a block away. The player's own voices stay unplaced: the player is where the camera
# looks.
FIGHTER_VOICE = dict(volume=0.8, spatialBlend=1.0, minDistance=4.0, maxDistance=40.0, rolloffMode="Linear")
FIGHTER_BRAINS = ("AIsetC", "AIsetC_ForBigEnemy")
VOICES = dict(attackVoice="punch", hurtVoice="hit")
# The stunt bike circles 7 m round a point 30 m from level 3's start: heard at about half from
# the walking camera there, fading out past 70 m.
BIKE_ENGINE = dict(spatialBlend=1.0, minDistance=6.0, maxDistance=70.0, rolloffMode="Linear")


def engine(s, car, volume, minDistance, maxDistance):
    """The engine loop on the car itself, its pitch following the car's speed; the controller
    starts it while the engine runs and stops it when the player gets out."""
    s.add_component(car, comp("AudioSource", clip="engine", loop=True, playOnAwake=False, volume=volume,
                              spatialBlend=1.0, minDistance=minDistance, maxDistance=maxDistance,
                              rolloffMode="Linear"))
    s.add_component(car, comp("EngineSound"))
    s.set_fields(car, "CarController", engineSound=ref(car))


def build(s, city):
    for name in LISTENING_CAMERAS:
        s.add_component(s.first_named(name), comp("AudioListener"))
    s.add_component(s.first_named("VehicleCamera"), comp("AudioSource", clip="cityAmbience", loop=True))
    _, characters = s.take("players")
    for character in characters:
        s.add_component(character, comp("FootstepSound", clip="footstep"))
    # The blast is switched on where a car bursts: its bang plays as it comes on.
    s.add_component(s.first_named("Blast"), comp("AudioSource", clip="explosion", **BLAST))
    engine(s, s.first_named("PlayerVehicle"), **PLAYER_ENGINE)
    for o in s.objects:
        brain = next((c for c in o["components"] if c["type"] in FIGHTER_BRAINS), None)
        if brain:
            for field, clip in VOICES.items():
                brain["fields"].setdefault(field, clip)
            s.set_fields(o["id"], "AudioSource", **FIGHTER_VOICE)
    s.set_fields(s.first_named("BikeRider"), "AudioSource", **BIKE_ENGINE)
    for o in s.objects:
        if o.get("tag") == "TrafficCar" and any(c["type"] == "CarController" for c in o["components"]):
            engine(s, o["id"], **TRAFFIC_ENGINE)
