"""The story's quests, shared by the level-content modules of "MainScene": the level controller
enters them in the quest definitions, the enemies module staffs each level's group with them."""

# Quest index -> (statement, [(target object name, amount)]). Index 10 is free roam.
QUESTS = [
    ("Your first show is tonight. Drive to the stage square, beat the thugs who wait there, then dance for the crowd.",
     [("Thug", 3)]),
    ("Meet the camera man in the park and pose for your first photo shoot by the pond. A gang is after his camera.",
     [("GangMember", 4)]),
    ("Your fans want a stunt. Drive to the stunt yard and jump the ramp while the cameras roll.",
     [("Spider", 3)]),
    ("The agency wants you. Drive to its office with the camera man, take your seat and upload your video.",
     [("Thug", 2), ("Spider", 1)]),
    ("Show the cameras a stunt drive through the city. The Hulk wants your car: stop him.",
     [("Hulk", 1)]),
    ("Visit the agency office with the camera man and sign your contract. The guards block the way.",
     [("Guard", 3)]),
    ("Pull a spider prank on the street for your followers, then escape the angry Wolverine.",
     [("Wolverine", 1)]),
    ("One jump was not enough for your followers. Back to the stunt yard, and hit the ramp flat out.",
     [("Thug", 4)]),
    ("Buy new clothes and your first car at the show room. Beat the robbers who want your money.",
     [("Robber", 3), ("SpiderMan", 1)]),
    ("Your biggest video yet is ready. Back to the agency office with the camera man to upload it.",
     [("Bully", 3), ("Hulk", 1)]),
    ("Free roam: the city is yours. Explore, fight and drive as you like.", []),
]
