"""The story's conversations in "MainScene": the conversation panel (a canvas of its own over the
HUD, with the two portrait slots and the line of text) and the lines of each conversation the
director plays, one voice per character. The portraits are made by make_portraits.py. It runs
after the level controller (ORDER 90) and fills in the director's fields there."""
from scene_tools import comp, rect, ref

ORDER = 96

HERO, CAMERA_MAN, GIRLFRIEND, FAN = "portraitHero", "portraitCameraMan", "portraitGirlfriend", "portraitFan"

# Director field: (first speaker, second speaker, lines, two people). Two-person lines alternate,
# the first speaker first. A one-person talk keeps a listener's portrait in the second slot, in
# case an earlier conversation left that slot showing.
CONVERSATIONS = {
    # Level 2, after the handshake in the park: the camera man joins the young man.
    "playerWithcamMan_Convo": (HERO, CAMERA_MAN, [
        "You shot that skate-park clip? Half the city has watched it!",
        "That was me. I caught your show last night too. Rough edges, but people can't look away.",
        "I want to be the biggest name online. A cracked phone camera won't get me there.",
        "Then here's the deal: you do the wild stuff, I make it look like a movie.",
        "Deal! Let's make something nobody has seen before.",
        "Lead the way. I'll be right behind you with the lens on.",
    ], True),
    # Level 5, in front of the camera on its stand: the young man talks to his viewers.
    "talkOnFrontCam": (HERO, CAMERA_MAN, [
        "Hey, hey, everybody! Welcome back to the channel!",
        "Today we're pulling harmless pranks on the busiest streets in town.",
        "The rules: nobody gets hurt, and everybody gets a laugh at the end.",
        "Hit like if you're ready. Let's go!",
    ], False),
    # Level 5's closing thanks: the young man makes it up to the people he pranked.
    "sayThanks": (HERO, FAN, [
        "Sorry about the rubber spider! It was all for the channel, I promise.",
        "You nearly gave me a heart attack... Wait, are you the guy from those videos?",
        "That's me. Thanks for being such a good sport. You'll be in the next upload!",
        "Then I'm subscribing right now. And I'm telling all my friends!",
    ], True),
    # Level 6: the girlfriend, tired of sharing him with the camera.
    "talkWithGF_convo": (HERO, GIRLFRIEND, [
        "There you are! Sorry I'm late, we needed one more take.",
        "One more take, again? You promised tonight was just for the two of us.",
        "And it is. Table for two at the best restaurant in town, no cameras at dinner.",
        "Not even one tiny selfie for your followers?",
        "Okay... one selfie. But only because you look amazing.",
        "Nice save, superstar. Come on, lead the way.",
    ], True),
}


def build(s, city):
    controller = s.take("levelController")
    canvas = s.obj("ConversationCanvas", components=[comp("Canvas", sortingOrder=4)])
    panel = s.obj("ConversationPanel", canvas, active=False,
                  components=[rect((1160, 250), (0, -215)), comp("Image", color=[0.06, 0.07, 0.12, 0.97])])
    s.obj("Border", panel, components=[rect((1160, 6), (0, 122)), comp("Image", color=[1.0, 0.8, 0.25, 1])])
    slots = []
    for name, x in (("Person1", -470), ("Person2", 470)):
        slots.append(s.obj(name, panel, active=False,
                           components=[rect((200, 200), (x, 0)), comp("Image", sprite=HERO, color=[1, 1, 1, 1])]))
    line = s.obj("Line", panel, components=[rect((700, 210)), comp("Text", text="", fontSize=30,
                                                                   alignment="MiddleCenter",
                                                                   color=[1, 1, 1, 1])])
    talks = {field: {"person1Image": first, "person2Image": second, "convoText": lines, "isTwoPerson": two}
             for field, (first, second, lines, two) in CONVERSATIONS.items()}
    s.set_fields(controller, "UsefulFunctions", converationPanel=ref(panel), conversText=ref(line),
                 person1Image=ref(slots[0]), person2Image=ref(slots[1]), **talks)
