"""The street grid: where streets, blocks and districts lie. Metres; x runs east, z north, y up.

The city is BLOCKS x BLOCKS blocks between straight streets. Street line k (0 to BLOCKS) runs
at x = line(k) (a north-south street) and at z = line(k) (an east-west street). Block (i, j)
lies between the lines i and i + 1 along x and j and j + 1 along z.
"""
BLOCKS = 8
PITCH = 125.0                  # distance between two parallel street lines
HALF = BLOCKS * PITCH / 2      # the city spans -HALF to HALF on both axes
ROAD = 14.0                    # road width: two lanes each way
LANE = 3.5
PAVEMENT = 4.0                 # pavement width along every block
KERB = 0.15                    # height of pavements and squares above the road
GROUND_MARGIN = 60.0           # grass beyond the outer streets

# Lane centres, measured from the street's centre line to the right of the direction of travel
# (traffic keeps right). Routes drive the inner lane; cars park in the outer one.
DRIVE_LANE = LANE / 2
PARKING_LANE = ROAD / 2 - 1.1


def configure(blocks):
    """Another number of blocks per side (benchmarks of bigger and smaller cities); call before
    the city is built. The districts keep their blocks; the blocks beyond them are mixed."""
    global BLOCKS, HALF
    BLOCKS = blocks
    HALF = BLOCKS * PITCH / 2


def line(k):
    return -HALF + k * PITCH


def block_bounds(i, j):
    """The block's slab (pavement included): x0, z0, x1, z1."""
    return (line(i) + ROAD / 2, line(j) + ROAD / 2, line(i + 1) - ROAD / 2, line(j + 1) - ROAD / 2)


def lot_bounds(i, j):
    """Where buildings may stand: the block inside its pavement."""
    x0, z0, x1, z1 = block_bounds(i, j)
    return (x0 + PAVEMENT, z0 + PAVEMENT, x1 - PAVEMENT, z1 - PAVEMENT)


# District of each block: (i, j) -> name. Blocks not listed are "mixed" (mid-rise streets).
DISTRICTS = {}
for _i in range(3, 5):
    for _j in range(3, 5):
        DISTRICTS[(_i, _j)] = "downtown"
DISTRICTS[(3, 5)] = "downtown"
DISTRICTS[(4, 3)] = "office"         # the agency office and its tower
DISTRICTS[(4, 4)] = "stage"          # the stage square
DISTRICTS[(5, 4)] = "mall"           # the mall with the clothes shop
DISTRICTS[(5, 3)] = "showroom"       # the car show room and shops
DISTRICTS[(6, 4)] = "stunts"         # the open yard with the stunt ramp
for _i in range(4, 7):
    DISTRICTS[(_i, 5)] = "restaurants"  # the restaurant street along z = line(6)
DISTRICTS[(1, 5)] = "lake"           # the park with the lake
DISTRICTS[(2, 5)] = "park"
DISTRICTS[(1, 6)] = "park"
DISTRICTS[(2, 2)] = "school"
for _i in range(5, 8):
    for _j in range(0, 3):
        DISTRICTS[(_i, _j)] = "residential"
for _i in range(0, 3):
    for _j in range(0, 2):
        DISTRICTS.setdefault((_i, _j), "residential")


def district(i, j):
    return DISTRICTS.get((i, j), "mixed")
