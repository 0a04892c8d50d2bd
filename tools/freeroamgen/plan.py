"""The map's plan: its size, where the water, the hills, the town and the ravine are, the
road network (junctions and the roads between them), and the named places (spawn points,
service points, fix points, landings). Everything else is built from these tables.

Coordinates are world metres: x east, z north, y up. The map is a square SIZE metres
across, centred on the origin; the sea level of the channel is y = 0."""
import math

SIZE = 1280.0
HALF = SIZE / 2
SPACING = 8.0                      # metres between terrain samples
SAMPLES = int(SIZE / SPACING) + 1  # per side
ZONES = 4                          # zones per side: 16 zones of CELL metres
CELL = SIZE / ZONES
ZONE_RANGE = 400.0                 # a zone is active while the car is nearer its centre than this

SEA = 0.0   # the channel's water level
LAKE_LEVEL = 2.0


def channel_x(z):
    """The channel's centre line: it runs north-south between the two land areas."""
    return 262.0 + 16.0 * math.sin(z / 170.0)


CHANNEL_HALF = 30.0  # half the width of the water at sea level

LAKE = dict(cx=-360.0, cz=420.0, rx=100.0, rz=78.0, depth=16.0)


def ravine_z(x):
    """The ravine's centre line: an east-west gully that the north road crosses on a bridge."""
    return 246.0 + 14.0 * math.sin(x / 80.0)


RAVINE = dict(x0=-300.0, x1=40.0, depth=15.0, half_top=30.0, half_bottom=6.0)

# Rounded hills: (x, z, height, radius).
HILLS = [(-210.0, 530.0, 24.0, 140.0), (110.0, 500.0, 26.0, 120.0), (-470.0, -470.0, 34.0, 150.0),
         (500.0, 420.0, 24.0, 110.0), (520.0, -420.0, 18.0, 120.0), (-20.0, -470.0, 12.0, 120.0)]

# The town: flattened ground around the crossroads.
TOWN = dict(cx=-150.0, cz=-110.0, radius=230.0, height=7.0)

# ---- the road network ----------------------------------------------------------------------
# Junctions and road ends: name -> (x, z). A node where three or more roads meet gets a
# paved junction; its height is the flattened ground there.
NODES = {
    "WestEnd": (-500.0, -140.0),
    "Market": (-240.0, -140.0),
    "Crossroads": (-120.0, -140.0),
    "Church": (-120.0, -30.0),
    "Square": (-240.0, -30.0),
    "SouthEnd": (-130.0, -470.0),
    "WestLanding": (214.0, 0.0),
    "Summit": (-200.0, 500.0),
    "EastLanding": (312.0, 6.0),
    "EastFork": (392.0, 8.0),
    "EastNorth": (420.0, 410.0),
    "EastSouth": (420.0, -430.0),
}

# Roads: (name, from node, via points, to node, width, kind). kind "main" or "street".
# A bridge is a straight stretch given by BRIDGES below.
ROADS = [
    ("HighStreet", "WestEnd", [(-370.0, -150.0)], "Market", 9.0, "main"),
    ("MarketRow", "Market", [], "Crossroads", 9.0, "main"),
    ("HarbourRoad", "Crossroads", [(20.0, -136.0), (120.0, -100.0), (180.0, -40.0)], "WestLanding", 9.0, "main"),
    ("ChurchLane", "Crossroads", [], "Church", 9.0, "main"),
    ("NorthRoad", "Church", [(-116.0, 90.0), (-104.0, 166.0), (-98.0, 196.0), (-92.0, 270.0), (-84.0, 330.0),
                             (-70.0, 400.0), (-110.0, 460.0)], "Summit", 9.0, "main"),
    ("SouthRoad", "Crossroads", [(-124.0, -260.0), (-112.0, -380.0)], "SouthEnd", 9.0, "main"),
    ("LakeRoad", "WestEnd", [(-510.0, 40.0), (-500.0, 230.0), (-490.0, 410.0), (-430.0, 508.0),
                             (-320.0, 530.0)], "Summit", 9.0, "main"),
    ("SquareLane", "Market", [], "Square", 7.0, "street"),
    ("SquareRow", "Square", [], "Church", 7.0, "street"),
    ("FerryRoad", "EastLanding", [], "EastFork", 9.0, "main"),
    ("EastCoast", "EastFork", [(415.0, 90.0), (445.0, 220.0), (440.0, 330.0)], "EastNorth", 9.0, "main"),
    ("EastHills", "EastFork", [(420.0, -80.0), (455.0, -220.0), (445.0, -340.0)], "EastSouth", 9.0, "main"),
]

# The bridge: the stretch of the north road between these two via points, level.
BRIDGES = [dict(road="NorthRoad", z0=198.0, z1=268.0)]

# Flattened pads (service points, landings, parking): (x, z, radius).
PADS = {
    "TownService": (-30.0, -168.0, 22.0),
    "SummitService": (-236.0, 478.0, 20.0),
    "EastService": (450.0, 140.0, 20.0),
    "WestPier": (226.0, 0.0, 14.0),
    "EastPier": (300.0, 6.0, 14.0),
}

# ---- named places ----------------------------------------------------------------------------
# Places on the roads: (name, road, fraction of the road's length from its start, facing
# along the road (+1) or back (-1)). A car stands in the lane on its right.
#
# Spawn points: the location screen lists them in this order; "SpawnSelected" is the index.
SPAWNS = [
    ("Town Crossroads", "SouthRoad", 0.12, -1),
    ("Harbour", "HarbourRoad", 0.62, 1),
    ("Summit Lookout", "NorthRoad", 0.93, -1),
    ("Lakeside", "LakeRoad", 0.22, 1),
    ("East Landing", "FerryRoad", 0.1, 1),
]

# The scene "NightCity": the town's corner of the map (the zones whose centres lie in this
# box), and its start points, listed in the location screen after the map's.
NIGHT_CITY = dict(x0=-640.0, x1=0.0, z0=-320.0, z1=320.0)
NIGHT_SPAWNS = [
    ("Night City", "MarketRow", 0.5, 1),
]

# Service points: (name, pad). Each has a service volume over its forecourt.
SERVICES = [("Town Service", "TownService"), ("Summit Service", "SummitService"), ("East Service", "EastService")]

# Fix points, index 0..6; 0 is where `Repair()` sends the car.
FIXES = [
    ("Town Garage", "HarbourRoad", 0.08, 1),
    ("Town Crossroads", "SouthRoad", 0.18, -1),
    ("Harbour", "HarbourRoad", 0.7, 1),
    ("Summit", "NorthRoad", 0.93, -1),
    ("Lakeside", "LakeRoad", 0.3, 1),
    ("East Landing", "EastCoast", 0.12, 1),
    ("East Hills", "EastHills", 0.5, 1),
]

# Respawn volumes where a car gets stuck: (name, centre x, z, size x, size z, the place it
# is put back). The ravine's floor below the bridge, the channel's bed and the lake.
RESPAWNS = [
    ("RavineFloor", -92.0, 233.0, 140.0, 26.0, ("RavineExit", "NorthRoad", 0.18, 1)),
    ("ChannelBed", 262.0, 0.0, 70.0, 420.0, ("ChannelExit", "HarbourRoad", 0.9, -1)),
    ("LakeBed", -360.0, 420.0, 190.0, 150.0, ("LakeExit", "LakeRoad", 0.5, 1)),
]


def zone_centre(i, j):
    """The centre of zone (i east, j north)."""
    return (-HALF + CELL * (i + 0.5), -HALF + CELL * (j + 0.5))


def zone_of(x, z):
    i = min(ZONES - 1, max(0, int((x + HALF) // CELL)))
    j = min(ZONES - 1, max(0, int((z + HALF) // CELL)))
    return i, j
