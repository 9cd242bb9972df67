"""The story's quests, shared by the level-content modules of "MainScene": the level controller
enters them in the quest definitions, the enemies module staffs each level's group with them.
Each statement tells its level's route in the order the player plays it (the zones of
story_director.LEVELS) and names the enemies its quest counts."""

# Quest index -> (statement, [(target object name, amount)]). Index 10 is free roam.
QUESTS = [
    # Level 1: the drive to the stage square, the thugs, the stage show.
    ("Your first show is tonight. Drive to the stage square, beat the thugs who wait there, then dance for the crowd.",
     [("Thug", 3)]),
    # Level 2: the drive to the park, the camera man, the photo shoot.
    ("Drive to the park, meet the camera man and pose for your first photo shoot by the pond. Gang members are "
     "after his camera.",
     [("GangMember", 4)]),
    # Level 3: the stunt yard's ramp.
    ("Your fans want a stunt. Drive to the stunt yard and jump the ramp while the cameras roll. Spiders prowl the "
     "streets round the yard.",
     [("Spider", 3)]),
    # Level 4: the office with the camera man, the seat, the upload.
    ("The agency wants you. Drive to its office with the camera man, take your seat and upload your video. Thugs "
     "and a Spider hang about the block.",
     [("Thug", 2), ("Spider", 1)]),
    # Level 5: the first prank, the talk in front of the camera, the second prank, the thanks.
    ("Prank day: scare a girl with a rubber spider, talk to your fans in front of the camera, prank a man, then "
     "thank the people you scared. The Hulk roams the block.",
     [("Hulk", 1)]),
    # Level 6: the drive to the girlfriend, the talk, the walk to the restaurant's table.
    ("Date night. Drive up the street to your girlfriend, talk her round, and walk her to the restaurant for a "
     "table for two. Guards patrol the block.",
     [("Guard", 3)]),
    # Level 7: the clothes at the mall, the drive to the show room, the car.
    ("Shopping day. Buy new clothes at the mall's counter, then drive to the show room and buy your first car. "
     "Wolverine is out looking for a fight.",
     [("Wolverine", 1)]),
    # Level 8: the stunt yard again, from its north side.
    ("One jump was not enough for your followers. Drive back to the stunt yard and hit the ramp flat out. Thugs hang "
     "about the yard.",
     [("Thug", 4)]),
    # Level 9: through the school to the classroom, the teacher's handshake.
    ("Your old school is proud of you. Walk through the gate to the classroom and shake the teacher's hand for "
     "the camera man's picture. Robbers and SpiderMan roam nearby.",
     [("Robber", 3), ("SpiderMan", 1)]),
    # Level 10: the drive east to the office, the seat, the big upload.
    ("Your biggest video yet is ready. Drive back to the agency office with the camera man, take your seat and "
     "upload it. The Bully gang and the Hulk wait on the way.",
     [("Bully", 3), ("Hulk", 1)]),
    ("Free roam: the city is yours. Explore, fight and drive as you like.", []),
]
