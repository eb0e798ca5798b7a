#!/usr/bin/env python3
"""Writes the game's shipped static data from compact rules.

Every XML table (root <Table>, one <Row> per row, one attribute per column), every JSON table
and the configuration object "Config" under assets/resources/ are produced here; the files in
the repository are this program's output and must stay so (`--check` compares them). The
screens' sound clips under Audio/ are synthesised here too.

    generate_content.py [--out DIR]    write the tables into DIR (default: assets/resources)
    generate_content.py --check [DIR]  exit 1 when a file in DIR differs from what would be written

Only the standard library is used. The output is deterministic: the few random choices come
from a fixed-seed generator of this file, not from Python's `random`.
"""

import argparse
import json
import math
import os
import sys
from collections import OrderedDict

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_OUT = os.path.join(ROOT, "assets", "resources")

LEVEL_COUNT = 500
CHAPTER_SIZE = 10
BOSS_EVERY = 5
MAX_EQUIP_LEVEL = 50
ADVANCE_LEVELS = (10, 20, 30, 40)
MODULES_PER_KIND = 7
ENDLESS_FLOORS = 100

COIN, RUBY, STRENGTH = 3001, 3002, 3019


def spar(g):
    return 3000 + 3 * g


def mecha_debris(g):
    return 3001 + 3 * g


def plane_debris(g):
    return 3002 + 3 * g


MERGE_CHIPS = [3101, 3102, 3103, 3104]
MERGE_DRAWINGS = [3201, 3202, 3203, 3204]
DRIVER_CHIPS = [36000 + i for i in range(5)]


class Rng:
    """splitmix64: small, fixed, the same on every Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def pick(self, seq):
        return seq[self.below(len(seq))]


def num(value, digits=3):
    """A float as short decimal text with "." (1.0 -> "1", 0.125 -> "0.125")."""
    text = f"{round(value, digits):.{digits}f}"
    if "." in text:  # only the zeros of a fraction go (6940 stays 6940)
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def jtext(value):
    """Compact JSON text, as the tables' JSON-in-text columns hold it."""
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)


# --------------------------------------------------------------------------------------------
# Equipment

KINDS = OrderedDict([
    # kind name, module type, table file, upgrade material by grade
    ("Plane", (1, "PlaneData", plane_debris)),
    ("Armor", (2, "ArmorData", mecha_debris)),
    ("SecondWeapon", (4, "SecondWeaponData", spar)),
    ("Wingman", (5, "WingmanData", mecha_debris)),
])

QUALITY = [1, 2, 2, 3, 4, 4, 5]            # by module index 1..7
PLANE_FIRE_RATE = [0.2, 0.18, 0.2, 0.16, 0.18, 0.15, 0.14]
SECOND_FIRE_RATE = [1.0, 0.9, 1.0, 0.8, 0.85, 0.75, 0.7]
WING_FIRE_RATE = [0.3, 0.3, 0.28, 0.26, 0.25, 0.24, 0.22]
PLANE_SKILLS = [8001, 8002, 8003, 8004, 8006, 8007, 8008]
ARMOR_BUFFS = [6001, 6004, 6002, 6003, 6001, 6004, 6001]


def quality_factor(n):
    """Strength of module n (1..7) against module 1: strictly rising, so the highest id is the
    strongest and serves as the hangar's full scale."""
    return 1 + 0.25 * (QUALITY[n - 1] - 1) + 0.04 * (n - 1)


def upgrade_cost(kind, level):
    """[material, coins] paid to go from `level` to the next."""
    if level >= MAX_EQUIP_LEVEL:
        return [], []
    material = KINDS[kind][2](min(5, 1 + (level - 1) // 10))
    amount = 1 + ((level - 1) % 10) // 2
    coins = int(round(100 * 1.1 ** (level - 1), -1))
    return [material, COIN], [amount, coins]


def equipment_stats(kind, n, level, advanced=False):
    q = quality_factor(n)
    grow = 1.08 ** (level - 1)
    life_grow = 1.07 ** (level - 1)
    boost = 1.05 if advanced else 1.0
    row = OrderedDict()
    if kind == "Plane":
        fire = PLANE_FIRE_RATE[n - 1]
        harm = round(10 * q * grow * boost)
        blood = round(500 * q * life_grow * boost)
        row.update(Harm=harm, FireRate=fire, Blood=blood, Combat=round(harm / fire * 2 + blood * 0.1))
    elif kind == "Armor":
        life = round(300 * q * life_grow * boost)
        buff = max(0.5, 0.9 - 0.04 * (QUALITY[n - 1] - 1) - 0.002 * (level - 1) - (0.01 if advanced else 0))
        row.update(Harm=0, FireRate=1.0, Life=life, BuffVal=round(buff, 3), Combat=round(life * 0.4 + (1 - buff) * 2000))
    elif kind == "SecondWeapon":
        fire = SECOND_FIRE_RATE[n - 1]
        harm = round(30 * q * grow * boost)
        row.update(Harm=harm, FireRate=fire, Combat=round(harm / fire * 1.5))
    else:
        fire = WING_FIRE_RATE[n - 1]
        harm = round(6 * q * grow * boost)
        row.update(Harm=harm, FireRate=fire, Combat=round(harm / fire * 1.5))
    return row


def equipment_rows(kind):
    mtype = KINDS[kind][0]
    rows = []
    for n in range(1, MODULES_PER_KIND + 1):
        module_id = mtype * 1000 + n
        levels = []
        for level in range(1, MAX_EQUIP_LEVEL + 1):
            levels.append((level, False))
            if level in ADVANCE_LEVELS:
                levels.append((level, True))
        for level, advanced in levels:
            stats = equipment_stats(kind, n, level, advanced)
            items, amounts = upgrade_cost(kind, level)
            row = OrderedDict()
            row["Id"] = module_id
            row["Level"] = -level if advanced else level
            row["Quality"] = QUALITY[n - 1]
            row["NeedItem"] = jtext(items)
            row["NeedItemAmount"] = jtext(amounts)
            row["Combat"] = stats["Combat"]
            row["Harm"] = stats["Harm"]
            row["FireRate"] = num(stats["FireRate"])
            if kind == "Plane":
                row["Blood"] = stats["Blood"]
            if kind == "Armor":
                row["Life"] = stats["Life"]
                row["BuffVal"] = num(stats["BuffVal"])
            rows.append(row)
    return rows


def unlock_of(kind, n):
    """(UnlockOption, UnlockAmount) of module n of a kind; module 1 is the one in use at start."""
    if n == 1:
        return 0, 0
    if kind == "Plane":
        return {2: (1, 3000), 3: (3, 3), 4: (2, 200), 5: (7, 30), 6: (5, 0), 7: (6, 0)}[n]
    return {2: (1, 2000 * 1), 3: (3, 5), 4: (2, 150), 5: (7, 30), 6: (7, 60), 7: (7, 100)}[n]


def plane_config():
    config = OrderedDict()
    for kind, (mtype, _, _) in KINDS.items():
        for n in range(1, MODULES_PER_KIND + 1):
            module_id = mtype * 1000 + n
            option, amount = unlock_of(kind, n)
            entry = OrderedDict()
            entry["UnlockOption"] = option
            entry["UnlockAmount"] = amount
            advance = OrderedDict()
            for i, level in enumerate(ADVANCE_LEVELS):
                currency = COIN if level <= 20 else RUBY
                price = [20000, 60000, 300, 600][i]
                advance[str(level)] = OrderedDict(
                    AdvanceItems=[currency, module_id + 30000],
                    AdvanceAmounts=[price, 10 * (i + 1)])
            entry["Advance"] = advance
            if kind == "Plane":
                entry["UltimateSkill"] = PLANE_SKILLS[n - 1]
                entry["WeaponType"] = 2000 + n
                entry["MoveSpeed"] = round(10 + 0.5 * (n - 1), 1)
            elif kind == "Armor":
                entry["BuffType"] = ARMOR_BUFFS[n - 1]
            elif kind == "SecondWeapon":
                entry["WeaponType"] = 3000 + n
            else:
                entry["WeaponType"] = 4000 + n
            config[str(module_id)] = entry
    return config


def expected_combat(level):
    """Combat power of a player who keeps pace at chapter level `level`: equipment levels and
    module choice rise with the chapter."""
    t = (level - 1) / (LEVEL_COUNT - 1)
    eq_level = 1 + int(t * (MAX_EQUIP_LEVEL - 1))
    n = 1 + int(t * (MODULES_PER_KIND - 1))
    return sum(equipment_stats(kind, n, eq_level)["Combat"] for kind in KINDS)


# --------------------------------------------------------------------------------------------
# Enemies and levels

# Main formations 1..13 (MotionTrail_n). Members per formation vary a lot; big formations get
# weaker members so a wave stays fair.
FORMATION_LIFE = {1: 0.6, 2: 1.0, 3: 0.8, 4: 0.8, 5: 0.5, 6: 1.2, 7: 0.9, 8: 1.0, 9: 1.0,
                  10: 0.4, 11: 2.5, 12: 2.0, 13: 0.9}
TIER_LIFE = [1.0, 1.4, 1.9, 2.5]
EASY_FORMATIONS = [2, 3, 4, 7, 8, 11]
MID_FORMATIONS = EASY_FORMATIONS + [1, 9, 12, 13]
ALL_FORMATIONS = MID_FORMATIONS + [5, 6, 10]
SIDE_FORMATIONS = [1, 2, 3, 4]                  # MotionTrail_Other/ETEnemy_n
SHARED_IDS = {53: (3, 7), 54: (8, 12), 55: (2, 9), 56: (4, 13)}   # one id, two formations


def main_enemy_id(tier, formation):
    return (tier - 1) * 13 + formation


def side_enemy_id(tier, formation):
    return 60 + (tier - 1) * 4 + formation


def enemy_rows():
    rows = []
    for tier in range(1, 5):
        for f in range(1, 14):
            rows.append(OrderedDict(
                id=main_enemy_id(tier, f),
                controlArgs=num(TIER_LIFE[tier - 1] * FORMATION_LIFE[f], 2),
                morionTrail=f,
                weaponType=1001 + (f + tier * 3) % 15))
    for shared_id, formations in SHARED_IDS.items():
        for f in formations:
            rows.append(OrderedDict(id=shared_id, controlArgs=num(1.6 * FORMATION_LIFE[f], 2),
                                    morionTrail=f, weaponType=1001 + (shared_id + f) % 15))
    for tier in range(1, 5):
        for f in SIDE_FORMATIONS:
            rows.append(OrderedDict(id=side_enemy_id(tier, f), controlArgs=num(1.5 * TIER_LIFE[tier - 1], 2),
                                    morionTrail=f, weaponType=[1001, 1003, 1007, 1012][f - 1]))
    return rows


def enemy_formations():
    """id -> set of formation numbers of its rows (main enemies only)."""
    table = {}
    for row in enemy_rows():
        if row["id"] < 60:
            table.setdefault(row["id"], set()).add(row["morionTrail"])
    return table


def chapter_of(level):
    return (level - 1) // CHAPTER_SIZE + 1


def blood_args(level):
    in_chapter = (level - 1) % CHAPTER_SIZE
    return 100 * 1.008 ** (level - 1) * (1 + 0.03 * in_chapter)


def level_args(level):
    return 20 * 1.008 ** (level - 1)


def max_tier(level):
    return min(4, 1 + (chapter_of(level) - 1) // 8)


def stage_enemies(rng, level, stage):
    formations = [EASY_FORMATIONS, MID_FORMATIONS, ALL_FORMATIONS][min(stage, 2 if level > 30 else 1 if level > 5 else 0)]
    top = max_tier(level)
    chosen = []
    seen_formations = set()
    while len(chosen) < 4 or len(seen_formations) < 2:
        f = rng.pick(formations)
        tier = 1 + rng.below(top)
        enemy = main_enemy_id(tier, f)
        if enemy in chosen:
            continue
        chosen.append(enemy)
        seen_formations.add(f)
    if level > 40 and rng.below(4) == 0:
        chosen.append(rng.pick(sorted(SHARED_IDS)))
    return chosen


def rare_item(level):
    chapter = chapter_of(level)
    pool = []
    for mtype in (1, 2, 4, 5):
        for n in range(2, MODULES_PER_KIND + 1):
            pool.append(30000 + mtype * 1000 + n)
    pool += MERGE_CHIPS + MERGE_DRAWINGS + DRIVER_CHIPS[1:]
    return pool[(chapter * 7 + level) % len(pool)]


def warehouse_of(level):
    return 100 + chapter_of(level)


def level_rows():
    rows = []
    rec_combat = 0
    for level in range(1, LEVEL_COUNT + 1):
        rng = Rng(level * 7919)
        chapter = chapter_of(level)
        in_chapter = (level - 1) % CHAPTER_SIZE + 1
        t = (level - 1) / (LEVEL_COUNT - 1)
        base_waves = 3 + (chapter - 1) // 10
        stages = 3
        waves = [base_waves, base_waves, base_waves + (1 if in_chapter >= 5 else 0)]
        enemies = [stage_enemies(rng, level, s) for s in range(stages)]
        side = []
        for s in range(stages):
            top = max_tier(level)
            a = side_enemy_id(1 + rng.below(top), rng.pick(SIDE_FORMATIONS))
            b = side_enemy_id(1 + rng.below(top), rng.pick(SIDE_FORMATIONS))
            side.append([a] if a == b else [a, b])
        boss = level % BOSS_EVERY == 0
        time_limit = sum(waves) * 12 + (60 if boss else 20)
        tasks = [[1, time_limit], [4, 1] if boss else [2, round(0.7 + 0.2 * t, 2)], [3, round(0.3 + 0.4 * t, 2)]]
        material_grade = min(5, 1 + (chapter - 1) // 10)
        material = [spar, mecha_debris, plane_debris][level % 3](material_grade)
        rewards = [COIN, material, RUBY]
        amounts = [int(round(100 * 1.006 ** (level - 1), -1)), 1 + in_chapter // 4, 5 + (10 if boss else 0)]
        if level == 1:
            # The tutorial upgrades the first plane and the first wingman after this level: its
            # rewards pay their materials.
            plane_items, plane_amounts = upgrade_cost("Plane", 1)
            wing_items, wing_amounts = upgrade_cost("Wingman", 1)
            rewards = [plane_items[0], wing_items[0], COIN]
            amounts = [plane_amounts[0], wing_amounts[0], amounts[0]]
        row = OrderedDict()
        row["Level"] = level
        row["Stage3Args"] = num(1.1 + 0.4 * t, 2)
        row["BloodArgs"] = num(blood_args(level), 1)
        row["LevelArgs"] = num(level_args(level), 1)
        # Never below the level before: a harder level never recommends less.
        rec_combat = max(rec_combat, int(round(0.9 * expected_combat(level), -1)))
        row["RecCombat"] = rec_combat
        row["WarehouseID"] = warehouse_of(level)
        row["RareItem"] = rare_item(level)
        row["EnemiesStr"] = jtext(enemies)
        row["ETEnemiesStr"] = jtext(side)
        row["WavesStr"] = jtext(waves)
        row["TasksStr"] = jtext(tasks)
        row["RewardsStr"] = jtext(rewards)
        row["AmountsStr"] = jtext(amounts)
        row["BulletSpeedReduction"] = num(0.8 + 0.4 * t, 2)
        rows.append(row)
    return rows


BOSS_TEMPLATES = 8


def boss_rows():
    rows = []
    for level in range(BOSS_EVERY, LEVEL_COUNT + 1, BOSS_EVERY):
        k = level // BOSS_EVERY
        chapter_end = level % CHAPTER_SIZE == 0
        life = round(blood_args(level) * (90 if chapter_end else 60), -1)
        damage = max(10, round(level_args(level) * 1.5))
        kinds = [1001 + (k + i * 4) % 15 for i in range(2 + (1 if level > 100 else 0) + (1 if chapter_end else 0))]
        rows.append(OrderedDict(
            id=(k - 1) % BOSS_TEMPLATES + 1,
            life=num(life, 0),
            level=level,
            score=int(life // 20),
            usingWeapons=";".join(f"{kind},{damage}" for kind in kinds),
            movespeed=num(3 + 2 * (level - 1) / (LEVEL_COUNT - 1), 2),
            shootrate=num(1.2 - 0.6 * (level - 1) / (LEVEL_COUNT - 1), 2),
            isHard="true" if level % 50 == 0 else "false"))
    return rows


# --------------------------------------------------------------------------------------------
# Tasks and achievements

def task_rows():
    return [
        OrderedDict(Type=1002, Target=3, RewardType=RUBY, RewardAmount=30),
        OrderedDict(Type=1003, Target=5, RewardType=COIN, RewardAmount=2000),
        OrderedDict(Type=1004, Target=300, RewardType=COIN, RewardAmount=3000),
    ]


def achievement_rows():
    ladders = [
        (1002, RUBY, [5, 20, 50, 100, 200, 500], [20, 50, 80, 120, 200, 400]),
        (1003, COIN, [10, 50, 100, 300, 1000, 3000], [1000, 3000, 6000, 15000, 40000, 100000]),
        (1004, COIN, [100, 1000, 5000, 20000, 100000, 500000], [500, 2000, 6000, 15000, 50000, 150000]),
    ]
    # The text keys of each achievement's title and description in the text tables.
    text_keys = {1002: "Achievement_WatchAd", 1003: "Achievement_PlayGame", 1004: "Achievement_Killer"}
    rows = []
    for type_, reward, targets, amounts in ladders:
        key = text_keys[type_]
        rows.append(OrderedDict(Type=type_, RewardType=reward, Name=f"{key}_Title",
                                Detail=f"{key}_Dec", Param=0,
                                Targets=jtext(targets), Rewards=jtext(amounts)))
    return rows


# --------------------------------------------------------------------------------------------
# Items, drops

ALL_ITEM_TYPES = ([COIN, RUBY] + list(range(3003, 3018)) + [3018, STRENGTH] + MERGE_CHIPS + MERGE_DRAWINGS
                  + [30000 + m * 1000 + n for m in (1, 2, 4, 5) for n in range(1, 8)] + DRIVER_CHIPS)


def item_rows():
    rows = []
    for item in ALL_ITEM_TYPES:
        row = OrderedDict(Type=item)
        if item in (COIN, RUBY, STRENGTH, 3018):
            row["SellPrice"] = 0
        elif 3003 <= item <= 3017:
            grade = (item - 3000) // 3
            row["SellPrice"] = 50 * grade * grade
        elif item in MERGE_CHIPS or item in MERGE_DRAWINGS:
            row["SellPrice"] = 200 * (item % 100 + 1)
        else:
            row["SellPrice"] = 500
        recipe = None
        if 3006 <= item <= 3017:
            recipe = (item - 3, 3, COIN, 500 * ((item - 3000) // 3))   # three of the grade below and coins
        elif item in MERGE_CHIPS[1:]:
            recipe = (item - 1, 3, MERGE_DRAWINGS[MERGE_CHIPS.index(item) - 1], 1)
        elif item in MERGE_DRAWINGS[1:]:
            recipe = (item - 1, 4, COIN, 1000 * (item - 3200))
        if recipe:
            row["MergeItem1"], row["MergeAmount1"], row["MergeItem2"], row["MergeAmount2"] = recipe
        else:
            row["MergeItem1"] = 0
        rows.append(row)
    return rows


def drop(pool, item, count, weight, ignore=0):
    return OrderedDict(ID=pool, ItemID=item, Count=count, IgnoreWeight=ignore, Weigth=weight)


def chapter_pool(chapter):
    pool = 100 + chapter
    grade = min(5, 1 + (chapter - 1) // 10)
    low = max(1, grade - 1)
    rows = [drop(pool, COIN, int(round(300 * 1.05 ** (chapter - 1), -1)), 30),
            drop(pool, RUBY, 5 + chapter // 5, 10),
            drop(pool, spar(grade), 2, 10), drop(pool, mecha_debris(grade), 2, 10),
            drop(pool, plane_debris(grade), 2, 10), drop(pool, plane_debris(low), 3, 8),
            drop(pool, MERGE_CHIPS[min(3, (chapter - 1) // 12)], 1, 6),
            drop(pool, MERGE_DRAWINGS[min(3, (chapter - 1) // 12)], 1, 4),
            drop(pool, STRENGTH, 5, 6)]
    mtype = (1, 2, 4, 5)[chapter % 4]
    rows.append(drop(pool, 30000 + mtype * 1000 + 2 + chapter % 6, 2, 5))
    return rows


DAILY_SETTLEMENT = {"Purple": 201, "Red": 202, "Green": 203}
DAILY_DROPS = {"Purple": [211, 212], "Red": [213, 214], "Green": [215, 216]}
TRAIL_TYPES = OrderedDict([("Main", plane_debris), ("Second", spar), ("WingMan", mecha_debris), ("Armor", mecha_debris)])
ENDLESS_POOLS = [401, 402, 403, 404, 405]


def abyss_pools(row_index, trail_index):
    base = 3000 + row_index * 100 + trail_index * 10
    return [base + 1, base + 2]


def drop_rows():
    rows = []
    for chapter in range(1, LEVEL_COUNT // CHAPTER_SIZE + 1):
        rows += chapter_pool(chapter)
    # Daily boss card flips: every card is dealt (weights ignored).
    for colour, pool in DAILY_SETTLEMENT.items():
        scale = {"Purple": 3, "Red": 2, "Green": 1}[colour]
        rows += [drop(pool, COIN, 2000 * scale, 1, 1), drop(pool, RUBY, 20 * scale, 1, 1),
                 drop(pool, MERGE_CHIPS[scale - 1], scale, 1, 1), drop(pool, MERGE_DRAWINGS[scale - 1], scale, 1, 1),
                 drop(pool, DRIVER_CHIPS[scale], 2, 1, 1), drop(pool, STRENGTH, 10, 1, 1)]
    for colour, pools in DAILY_DROPS.items():
        scale = {"Purple": 3, "Red": 2, "Green": 1}[colour]
        for k, pool in enumerate(pools):
            rows += [drop(pool, COIN, 3000 * scale, 30), drop(pool, RUBY, 10 * scale, 10),
                     drop(pool, spar(scale + k), 3, 20), drop(pool, plane_debris(scale + k), 3, 20),
                     drop(pool, mecha_debris(scale + k), 3, 20)]
    for r in range(1, 4):
        for t, (name, material) in enumerate(TRAIL_TYPES.items(), start=1):
            for k, pool in enumerate(abyss_pools(r, t)):
                rows += [drop(pool, material(min(5, r + k)), 2 + r, 40), drop(pool, material(min(5, r + k + 1)), 1 + r, 20),
                         drop(pool, COIN, 2000 * r, 30), drop(pool, RUBY, 10 * r, 10)]
    for i, pool in enumerate(ENDLESS_POOLS, start=1):
        rows += [drop(pool, COIN, 1000 * i, 40), drop(pool, RUBY, 10 * i, 15), drop(pool, spar(i), 2, 15),
                 drop(pool, mecha_debris(i), 2, 15), drop(pool, plane_debris(i), 2, 15)]
    return rows


# --------------------------------------------------------------------------------------------
# Leaderboards

def leaderboard_rows():
    return [
        OrderedDict(Type=0, MaxValue=200000, Count=50, MinOffset=-0.08, MaxOffset=-0.02),
        OrderedDict(Type=1, MaxValue=60, Count=30, MinOffset=-0.06, MaxOffset=-0.02),
        OrderedDict(Type=2, MaxValue=480, Count=50, MinOffset=-0.04, MaxOffset=-0.005),
        OrderedDict(Type=3, MaxValue=150000, Count=50, MinOffset=-0.05, MaxOffset=-0.01),
    ]


def leaderboard_rewards():
    sections = [("1-1", 300, 50000), ("2-3", 200, 30000), ("4-10", 120, 15000), ("11-30", 60, 8000), ("31-0", 20, 3000)]
    rows = []
    for board in range(4):
        for section, rubies, coins in sections:
            rows.append(OrderedDict(Type=board, RankSection=section, ItemType=f"{RUBY},{COIN}",
                                    Amount=f"{rubies},{coins}"))
    return rows


# --------------------------------------------------------------------------------------------
# Pilots

def driver_rows():
    pilots = [
        # id, skill, unlock type, cost, score/coin/plane/wingman/armor/second gains
        (0, 0, 0, 0, (0.05, 0.05, 0.05, 0.03, 0.03, 0.03)),
        (1, 1, 3, 20000, (0.03, 0.08, 0.06, 0.05, 0.04, 0.04)),
        (2, 2, 1, 300, (0.06, 0.04, 0.08, 0.05, 0.06, 0.05)),
        (3, 3, 2, 30, (0.1, 0.06, 0.06, 0.06, 0.06, 0.06)),
        (4, 4, 2, 60, (0.08, 0.08, 0.1, 0.08, 0.08, 0.08)),
    ]
    rows = []
    for pilot, skill, unlock, cost, gains in pilots:
        row = OrderedDict(ID=pilot, SkillID=skill, UnlockType=unlock, UnlockCost=cost,
                          UpgradeParam1=1000 + 200 * pilot, UpgradeParam2=200, UpgradeParam3=0.1,
                          AdvanceCost="10,20,40,80")
        for name, gain in zip(("Score", "Coin", "Plane", "Wingman", "Armor", "SecondWeapon"), gains):
            row[name + "Gain"] = gain
            row[name + "Grow"] = round(gain / 10, 4)
            row[name + "AdvanceGain"] = round(gain / 2, 4)
        rows.append(row)
    return rows


DRIVER_SKILL_LEVELS = 10


def driver_skill_rows():
    rows = []
    for level in range(1, DRIVER_SKILL_LEVELS + 1):
        row = OrderedDict(Level=level, ItemType=MERGE_DRAWINGS[min(3, (level - 1) // 3)],
                          Amount=1 + (level - 1) % 3, Prob=round(max(0.3, 1.0 - 0.08 * (level - 1)), 2))
        params = [0.1 + 0.04 * (level - 1),   # UpPower
                  0.2 + 0.05 * (level - 1),   # HorShoot
                  0.2 + 0.04 * (level - 1),   # Firing
                  0.1 + 0.04 * (level - 1),   # UpScore
                  0.3 + 0.07 * (level - 1)]   # Rage
        durations = [5 + 0.5 * (level - 1), 5 + 0.5 * (level - 1), 3 + 0.5 * (level - 1),
                     8 + 0.5 * (level - 1), 5 + 0.5 * (level - 1)]
        for skill in range(5):
            row[f"Param_{skill}"] = round(params[skill], 3)
        for skill in range(5):
            row[f"Duration_{skill}"] = durations[skill]
        rows.append(row)
    return rows


# --------------------------------------------------------------------------------------------
# Modes

def endless_rows():
    rows = []
    for floor in range(1, ENDLESS_FLOORS + 1):
        tier = (floor - 1) // 20
        grade = tier + 1
        rows.append(OrderedDict(ID=floor, ControlArgs=round(1 + 0.05 * (floor - 1), 2), Level=1 + (floor - 1) * 2,
                                DropItems=f"{COIN},{RUBY},{spar(grade)}",
                                DropCount=f"{500 + 100 * floor},{2 + floor // 10},{1 + floor // 25}",
                                DropPool=ENDLESS_POOLS[tier]))
    return rows


def endless_buff_rows():
    buffs = [(1001, "0.1", "0.2", 0.08, 15), (1003, "0.15", "0.3", 0.06, 12), (1005, "0.1", "0.2", 0.08, 12),
             (1006, "0.2", "0.4", 0.05, 10), (1007, "0.15,0.1", "0.3,0.2", 0.06, 10), (1008, "1", "2", 0.04, 8),
             (1009, "0.3,0.5", "0.3,1", 0.1, 6), (1010, "0.3", "0.6", 0.03, 10), (1011, "5,0.02", "5,0.04", 0.04, 8),
             (1012, "0.1", "0.2", 0.06, 10), (1013, "1", "2", 0.05, 6), (1014, "0.15,0.1", "0.3,0.2", 0.06, 10)]
    return [OrderedDict(ID=i, Args=a, ArgsDouble=d, UpCombat=c, Weigth=w) for i, a, d, c, w in buffs]


def abyss_rows():
    rows = []
    for r, (shoot, rate) in enumerate([(1.2, 1.0), (1.0, 1.6), (0.8, 2.4)], start=1):
        row = OrderedDict(ID=r, ShootRate=shoot, RateVal=rate)
        for t, name in enumerate(TRAIL_TYPES, start=1):
            row[f"SettlementId_{name}"] = ",".join(str(p) for p in abyss_pools(r, t))
        for t, (name, material) in enumerate(TRAIL_TYPES.items(), start=1):
            row[f"DropIds_{name}"] = ",".join(str(material(min(5, r + k))) for k in range(3))
        row["UsingWeapons"] = ",".join(str(1001 + (r * 3 + k * 2) % 15) for k in range(2 + r))
        rows.append(row)
    return rows


def misc_config():
    # The pilot's anger gauge: full at 100, 8 a second of play, 16 lost a hit. An un-hit player
    # fills it 12 s into a battle and one hit three times by 18 s: in the tutorial's first
    # battle that is before the skill step that follows the entry to stage 2.
    values = [("AngerValue", 100), ("AngerPerEnemy", 8), ("DecreaseAngerByBruise", 16), ("DriverMaxLevel", 50),
              ("MaxRank", 99), ("EndlessModeDisPlay", f"{COIN},{RUBY},{spar(1)},{mecha_debris(1)},{plane_debris(1)},{MERGE_CHIPS[0]}"),
              ("DailyCombatUnlock", 10), ("AbyssTrailUnlock", 20), ("EndlessUnlock", 15)]
    return [OrderedDict(Key=k, Value=v) for k, v in values]


def item(item_id, amount):
    return OrderedDict(ItemId=item_id, Amount=amount)


def prize(item_id, amount, weight):
    return OrderedDict(ItemId=item_id, Amount=amount, RandomVal=weight)


def config_object():
    config = OrderedDict()
    config["PlaneConfig"] = plane_config()
    config["SignReward"] = [
        [item(COIN, 500), item(spar(1), 2), item(RUBY, 20), item(plane_debris(1), 3), item(COIN, 1500),
         item(MERGE_CHIPS[0], 2), item(RUBY, 60)],
        [item(COIN, 800), item(mecha_debris(1), 3), item(RUBY, 20), item(STRENGTH, 10), item(COIN, 2000),
         item(MERGE_DRAWINGS[0], 2), item(31005, 10)],
        [item(RUBY, 10), item(plane_debris(1), 3), item(COIN, 1200), item(spar(2), 2), item(STRENGTH, 10),
         item(DRIVER_CHIPS[3], 5), item(RUBY, 80)],
    ]
    config["SignGift"] = [OrderedDict(ItemId=RUBY, Amount=100, SignNum=3), OrderedDict(ItemId=32005, Amount=15, SignNum=7),
                          OrderedDict(ItemId=DRIVER_CHIPS[4], Amount=20, SignNum=15),
                          OrderedDict(ItemId=35007, Amount=30, SignNum=30)]
    config["LuckySpin"] = [
        [prize(COIN, 1000, 30), prize(RUBY, 20, 15), prize(spar(1), 3, 20), prize(plane_debris(2), 2, 15),
         prize(MERGE_CHIPS[1], 1, 18), prize(1007, 1, 2)],
        [prize(COIN, 2000, 28), prize(RUBY, 50, 10), prize(mecha_debris(2), 3, 20), prize(STRENGTH, 10, 20),
         prize(34006, 5, 20), prize(1007, 1, 2)],
    ]
    config["TreasureBox"] = [item(COIN, 2000), item(RUBY, 50), item(MERGE_CHIPS[1], 2), item(RUBY, 100), item(31007, 20)]
    boards = []
    for b in range(2):
        board = [prize(COIN, 1000 + 500 * b, 20), prize(COIN, 3000, 10), prize(RUBY, 20, 10), prize(RUBY, 50, 5),
                 prize(spar(1 + b), 3, 10), prize(mecha_debris(1 + b), 3, 10), prize(plane_debris(1 + b), 3, 10),
                 prize(MERGE_CHIPS[b], 2, 8), prize(MERGE_DRAWINGS[b], 2, 8), prize(STRENGTH, 10, 5),
                 prize(1006, 1, 2), prize(31007 if b == 0 else 35007, 5, 2)]
        boards.append(board)
    config["TreasureItems"] = boards
    config["BossBank"] = [OrderedDict(Name=f"BossName{i}", BossId=i) for i in range(1, BOSS_TEMPLATES + 1)]
    infos = OrderedDict()
    for colour, shoot, rate in (("Purple", 0.8, 2.0), ("Red", 1.0, 1.5), ("Green", 1.2, 1.0)):
        scale = {"Purple": 3, "Red": 2, "Green": 1}[colour]
        infos[colour] = OrderedDict(
            ShootRate=shoot, SettlementIds=[DAILY_SETTLEMENT[colour]], DropIds=DAILY_DROPS[colour],
            UsingWeapons=[1001 + (scale * 4 + k * 3) % 15 for k in range(2 + scale)],
            Rewards=[item(COIN, 3000 * scale), item(RUBY, 10 * scale), item(spar(scale), 3),
                     item(plane_debris(scale), 3), item(MERGE_CHIPS[scale - 1], scale)],
            RateVal=rate)
    config["BossInfos"] = infos
    return config


# --------------------------------------------------------------------------------------------
# Writing

def xml_escape(text):
    return (str(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("\n", "&#10;"))


def xml_table(rows):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<Table>"]
    for row in rows:
        cells = " ".join(f'{name}="{xml_escape(value)}"' for name, value in row.items())
        lines.append(f"  <Row {cells} />")
    lines.append("</Table>")
    return "\n".join(lines) + "\n"


def json_rows(rows):
    """A JSON array with one row per line."""
    body = ",\n".join("  " + json.dumps(row, ensure_ascii=False, separators=(", ", ": ")) for row in rows)
    return "[\n" + body + "\n]\n"


def json_object(value):
    return json.dumps(value, ensure_ascii=False, indent=2) + "\n"


def atlas_manifest(path, names):
    """A sprite atlas: its sprite names and, in parallel, the resource path of each sprite."""
    folder = path.split("/")[-1]
    return json_object(OrderedDict(SpriteAtlas=folder, SpriteNames=names,
                                   Sprites=[f"{path}/{name}" for name in names]))


def atlas_files():
    pilots = driver_rows()
    return OrderedDict([
        ("Atlas/DriverIcon.json", atlas_manifest(
            "Atlas/DriverIcon", [f"i_driver{size}_{row['ID']}" for row in pilots for size in ("", "_big")])),
        ("Atlas/ItemIcon.json", atlas_manifest("Atlas/ItemIcon", [str(item) for item in ALL_ITEM_TYPES])),
        ("Atlas/Number.json", atlas_manifest("Atlas/Number", [f"i_{rank}" for rank in (1, 2, 3)])),
        ("Atlas/DriverSkillIcon.json", atlas_manifest(
            "Atlas/DriverSkillIcon", [f"i_driver_skill_{skill}" for skill in sorted({r["SkillID"] for r in pilots})])),
        # The mode screens' boss pictures ("Boss_" and the boss id) and the endless buffs' icons
        # (the buff id in decimal).
        ("BossSprites/Boss.json", atlas_manifest(
            "BossSprites/Boss", [f"Boss_{boss}" for boss in sorted({r["id"] for r in boss_rows()})])),
        ("EndlessBuffIcon.json", atlas_manifest("EndlessBuffIcon", [str(r["ID"]) for r in endless_buff_rows()])),
        # The equipment catalogue: each module's image by decimal id (its chip, id + 30000, shows
        # the same picture) and each plane's ultimate skill; the quality frames "f_quality_<q>"
        # and the chapter maps' icons by map index. The pictures' paths say what they show.
        ("Atlas/Sprites.json", named_atlas("Sprites", equipment_sprites())),
        ("Atlas/Quality.json", named_atlas("Quality", [(f"f_quality_{q}", f"Atlas/Quality/frame_{q}") for q in range(6)])),
        ("Atlas/MapIcon.json", named_atlas("MapIcon", [(str(i), f"Atlas/MapIcon/map_{i}") for i in range(7)])),
    ])


def named_atlas(folder, entries):
    """A sprite atlas of (sprite name, resource path) pairs."""
    return json_object(OrderedDict(SpriteAtlas=folder, SpriteNames=[name for name, _ in entries],
                                   Sprites=[path for _, path in entries]))


def equipment_sprites():
    picture = {1: "plane", 2: "shield", 4: "missile", 5: "wingman"}
    modules = [(mtype * 1000 + n, picture[mtype]) for (mtype, _, _) in KINDS.values()
               for n in range(1, MODULES_PER_KIND + 1)]
    entries = [(str(m), f"Atlas/Sprites/{word}_{m}") for m, word in modules]
    entries += [(str(m + 30000), f"Atlas/Sprites/{word}_{m}") for m, word in modules]
    entries += [(str(skill), f"Atlas/Sprites/skill_{skill}") for skill in sorted(set(PLANE_SKILLS))]
    return entries


def main_weapon_assets():
    """The main weapons' asset: each main WeaponType paired with its weapon template."""
    return [OrderedDict(weaponType=kind, thisTypeWeapons=f"Weapons/MainWeapon_{kind}") for kind in range(2001, 2009)]


def second_weapon_assets():
    """The second weapons' asset: each second-weapon WeaponType (3001..3008) and its template."""
    return [OrderedDict(weaponType=kind, thisTypeWeapons=f"Weapons/SecondWeapon_{kind}") for kind in range(3001, 3009)]


def wing_assets():
    """The wingmen's asset: each wingman WeaponType (4001..4008) and its wing template."""
    return [OrderedDict(weaponType=kind, thisTypeWeapons=f"Weapons/Wing_{kind}") for kind in range(4001, 4009)]


# The screens' clips: short 16-bit mono WAV files synthesised from fixed notes, so the build
# ships sound without recorded audio. Music loops (home, abyss trial), the button click and the
# six other interface cues.
CLIP_RATE = 22050


def wav_bytes(samples):
    import struct
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" + b"fmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, CLIP_RATE, CLIP_RATE * 2, 2, 16) + b"data" +
            struct.pack("<I", len(data)) + data)


def tone(notes, note_seconds, volume=0.3, decay=6.0):
    """Samples of the notes (semitones from A4, None for a rest) played one after another."""
    out = []
    per_note = int(CLIP_RATE * note_seconds)
    for note in notes:
        freq = 0.0 if note is None else 440.0 * 2 ** (note / 12.0)
        for i in range(per_note):
            t = i / CLIP_RATE
            env = math.exp(-decay * t) * min(1.0, i / 64.0)
            out.append(0.0 if note is None else volume * env * math.sin(2 * math.pi * freq * t))
    return out


def clip_files():
    clips = OrderedDict()
    clips["Audio/Music/MainMusic.wav"] = wav_bytes(tone([0, 4, 7, 12, 7, 4, 2, 5, 9, 14, 9, 5], 0.25, 0.25, 3.0))
    clips["Audio/Music/AbyssTrail.wav"] = wav_bytes(tone([-12, -9, -5, -9, -13, -10, -6, -10], 0.375, 0.25, 2.0))
    clips["Audio/Sound/Button_Default.wav"] = wav_bytes(tone([12], 0.06, 0.4, 40.0))
    clips["Audio/Sound/Goal.wav"] = wav_bytes(tone([7, 12, 19], 0.1, 0.35, 10.0))
    clips["Audio/Sound/Merge.wav"] = wav_bytes(tone([0, 7], 0.08, 0.35, 14.0))
    clips["Audio/Sound/Unswap.wav"] = wav_bytes(tone([5, 0], 0.08, 0.35, 14.0))
    clips["Audio/Sound/Buy.wav"] = wav_bytes(tone([12, 16, 19, 24], 0.06, 0.35, 18.0))
    clips["Audio/Sound/MergeNew.wav"] = wav_bytes(tone([0, 4, 7, 11, 14], 0.07, 0.35, 12.0))
    clips["Audio/Sound/LevelUp.wav"] = wav_bytes(tone([0, 5, 9, 12, 17], 0.09, 0.35, 9.0))
    # The battle's clips (lengths: 0.08, 0.15, 0.5, 1, 1, 1, 4 and 4 s).
    clips["Audio/BulletShoot.wav"] = wav_bytes(tone([27, 22], 0.04, 0.25, 30.0))
    clips["Audio/GetItem.wav"] = wav_bytes(tone([7, 14], 0.075, 0.3, 8.0))
    clips["Audio/Explosion.wav"] = wav_bytes(tone([-31, -34, -36, -38], 0.125, 0.5, 6.0))
    clips["Audio/Win.wav"] = wav_bytes(tone([3, 7, 10, 15], 0.25, 0.3, 2.0))
    clips["Audio/Lose.wav"] = wav_bytes(tone([-2, -5, -9, -14], 0.25, 0.3, 2.0))
    clips["Audio/Waring.wav"] = wav_bytes(tone([12, None, 12, None], 0.25, 0.3, 0.0))
    clips["Audio/GamePlayingBGM.wav"] = wav_bytes(tone([3, 7, 10, 7, 5, 8, 12, 8], 0.5, 0.15, 1.0))
    clips["Audio/EndlessAndAbyssBGM.wav"] = wav_bytes(tone([0, 3, 7, 3, -2, 2, 5, 2], 0.5, 0.15, 1.0))
    return clips


def all_files():
    files = OrderedDict()
    files["Enemies.xml"] = xml_table(enemy_rows())
    files["Boss.xml"] = xml_table(boss_rows())
    files["LevelEnemyData.xml"] = xml_table(level_rows())
    files["TaskInfos.xml"] = xml_table(task_rows())
    files["AchievementInfos.xml"] = xml_table(achievement_rows())
    for kind, (_, table, _) in KINDS.items():
        files[table + ".xml"] = xml_table(equipment_rows(kind))
    files["EndlessModeData.json"] = json_rows(endless_rows())
    files["EndlessModeBuffData.json"] = json_rows(endless_buff_rows())
    files["MiscConfig.json"] = json_rows(misc_config())
    files["ItemData.json"] = json_rows(item_rows())
    files["DropItemsData.json"] = json_rows(drop_rows())
    files["LeaderBoardData.json"] = json_rows(leaderboard_rows())
    files["LeaderBoardReward.json"] = json_rows(leaderboard_rewards())
    files["DriverData.json"] = json_rows(driver_rows())
    files["DriverSkillData.json"] = json_rows(driver_skill_rows())
    files["AbyssBossData.json"] = json_rows(abyss_rows())
    files["Config.json"] = json_object(config_object())
    files.update(atlas_files())
    files["Weapons/MainWeaponAssets.json"] = json_rows(main_weapon_assets())
    files["Weapons/SecondWeaponAssets.json"] = json_rows(second_weapon_assets())
    files["Weapons/WingAssets.json"] = json_rows(wing_assets())
    files.update(clip_files())
    return files


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder to write (default: assets/resources)")
    parser.add_argument("--check", nargs="?", const=DEFAULT_OUT, metavar="DIR",
                        help="compare the files in DIR with what would be written")
    args = parser.parse_args(argv)
    files = all_files()
    if args.check:
        stale = []
        for name, text in files.items():
            path = os.path.join(args.check, name)
            try:
                if isinstance(text, bytes):
                    with open(path, "rb") as f:
                        if f.read() == text:
                            continue
                else:
                    with open(path, encoding="utf-8", newline="") as f:
                        if f.read() == text:
                            continue
            except FileNotFoundError:
                pass
            stale.append(name)
        if stale:
            print("out of date (run tools/content/generate_content.py): " + ", ".join(stale), file=sys.stderr)
            return 1
        print(f"{len(files)} files match the generator")
        return 0
    os.makedirs(args.out, exist_ok=True)
    for name, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(args.out, name)), exist_ok=True)
        if isinstance(text, bytes):
            with open(os.path.join(args.out, name), "wb") as f:
                f.write(text)
            continue
        with open(os.path.join(args.out, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)
    print(f"wrote {len(files)} files to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
