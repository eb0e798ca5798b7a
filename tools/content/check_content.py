#!/usr/bin/env python3
"""Walks every reference of the shipped static data and reports what does not hold.

    check_content.py [DIR]    check the tables in DIR (default: assets/resources); exit 1 on a fault

It reads the files as the game does (XML rows by attribute, JSON arrays and objects) and knows
nothing of the generator, so it also catches a hand edit or a patch that breaks the data:
every id a row names exists, every drop pool is non-empty with positive weights, every piece of
equipment has contiguous levels 1..50 and the advanced rows its settings offer, the parallel
arrays of every level have equal lengths, every stage draws from existing enemies of at least
two formations, the tutorial's first battle can fill the pilot's anger gauge in time, and the
configuration object holds what its readers expect.
"""

import json
import math
import os
import sys
import xml.etree.ElementTree as ElementTree

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

ITEM_TYPES = ({3000, 3001, 3002} | set(range(3003, 3020)) | {3101, 3102, 3103, 3104, 3201, 3202, 3203, 3204}
              | {30000 + m * 1000 + n for m in (1, 2, 4, 5) for n in range(1, 8)} | set(range(36000, 36005)))
COIN, RUBY = 3001, 3002
MAIN_FORMATIONS = set(range(1, 14))
ENEMY_WEAPONS = set(range(1001, 1016))
BOSS_WEAPONS = set(range(1001, 1016))
BUFF_IDS = {1001, 1003, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014}
KIND_TABLES = {1: "PlaneData", 2: "ArmorData", 4: "SecondWeaponData", 5: "WingmanData"}
# The tutorial's first battle: a main formation holds the board at least this long (spawn to the
# next wave), the tutorial's skill step comes this long after the entry to stage 2, and a
# player hit this many times must still fill the pilot's gauge before it.
FORMATION_LEAST_SECONDS = 5
SKILL_STEP_AFTER_STAGE_TWO = 3
FEW_HITS = 3
COLUMNS = {
    "Enemies": {"id", "controlArgs", "morionTrail", "weaponType"},
    "Boss": {"id", "life", "level", "score", "usingWeapons", "movespeed", "shootrate", "isHard"},
    "LevelEnemyData": {"Level", "Stage3Args", "BloodArgs", "LevelArgs", "RecCombat", "WarehouseID", "RareItem",
                       "EnemiesStr", "ETEnemiesStr", "WavesStr", "TasksStr", "RewardsStr", "AmountsStr",
                       "BulletSpeedReduction"},
    "TaskInfos": {"Type", "Target", "RewardType", "RewardAmount"},
    "AchievementInfos": {"Type", "Target", "RewardType", "RewardAmount", "Name", "Detail", "Param", "Targets", "Rewards"},
}
BASE_COLUMNS = {"Id", "Level", "Quality", "NeedItem", "NeedItemAmount", "Combat", "Harm", "FireRate"}
COLUMNS["PlaneData"] = BASE_COLUMNS | {"Blood"}
COLUMNS["ArmorData"] = BASE_COLUMNS | {"Life", "BuffVal"}
COLUMNS["SecondWeaponData"] = BASE_COLUMNS
COLUMNS["WingmanData"] = BASE_COLUMNS


class Checker:
    def __init__(self, folder):
        self.folder = folder
        self.faults = []

    def fault(self, where, text):
        self.faults.append(f"{where}: {text}")

    def xml(self, name):
        root = ElementTree.parse(os.path.join(self.folder, name + ".xml")).getroot()
        if root.tag != "Table":
            self.fault(name, f"document element is {root.tag}, not Table")
        rows = [dict(row.attrib) for row in root if row.tag == "Row"]
        for i, row in enumerate(rows):
            unknown = set(row) - COLUMNS[name]
            if unknown:
                self.fault(f"{name} row {i + 1}", f"columns without a field: {sorted(unknown)}")
        return rows

    def json(self, name):
        with open(os.path.join(self.folder, name + ".json"), encoding="utf-8") as f:
            return json.load(f)

    def int_of(self, where, text):
        try:
            return int(str(text).strip())
        except ValueError:
            self.fault(where, f"{text!r} is not an integer")
            return 0

    def float_of(self, where, text):
        try:
            return float(str(text).strip())
        except ValueError:
            self.fault(where, f"{text!r} is not a number")
            return 0.0

    def json_array(self, where, text):
        try:
            value = json.loads(text)
        except ValueError:
            self.fault(where, f"{text!r} is not JSON")
            return []
        if not isinstance(value, list):
            self.fault(where, f"{text!r} is not a JSON array")
            return []
        return value

    def int_list(self, where, text):
        return [self.int_of(where, piece) for piece in str(text).split(",")]

    def known_item(self, where, item_id, modules_too=False):
        if item_id in ITEM_TYPES and item_id != 3000:
            return
        if modules_too and item_id in self.module_quality:
            return
        self.fault(where, f"names the unknown item {item_id}")

    def pool(self, where, pool_id):
        if pool_id not in self.pools:
            self.fault(where, f"names the drop pool {pool_id}, which the drop table lacks")
        self.used_pools.add(pool_id)

    def quality(self, item_id):
        if item_id in self.module_quality:
            return self.module_quality[item_id]
        if item_id > 30000:
            return 5 if item_id < 36000 else item_id - 35999
        if item_id < 3100:
            return (item_id % 3000) // 3
        return item_id % 100 + 1

    # ----------------------------------------------------------------------------------------

    def run(self):
        self.check_items_and_drops()
        self.check_equipment()
        self.check_enemies_and_levels()
        self.check_tasks()
        self.check_leaderboards()
        self.check_pilots()
        self.check_modes()
        self.check_first_battle_gauge()
        self.check_config()
        self.check_weapon_assets()
        return self.faults

    def check_items_and_drops(self):
        self.items = {}
        for row in self.json("ItemData"):
            where = f"ItemData {row.get('Type')}"
            if row["Type"] in self.items:
                self.fault(where, "repeats an item")
            self.items[row["Type"]] = row
            if row["Type"] not in ITEM_TYPES:
                self.fault(where, "is no item type")
            if row["MergeItem1"] != 0:
                for k in ("1", "2"):
                    if row["MergeItem" + k] not in ITEM_TYPES or row["MergeAmount" + k] <= 0:
                        self.fault(where, f"merge ingredient {k} is not a known item with a positive amount")
        for item_id in ITEM_TYPES - {3000}:
            if item_id not in self.items:
                self.fault("ItemData", f"has no row for item {item_id}")
        self.pools = {}
        for row in self.json("DropItemsData"):
            for key in ("ID", "ItemID", "Count", "IgnoreWeight", "Weigth"):
                if not isinstance(row.get(key), int):
                    self.fault(f"DropItemsData pool {row.get('ID')}", f"lacks the integer {key}")
            self.pools.setdefault(row["ID"], []).append(row)
        self.used_pools = set()
        for pool_id, rows in self.pools.items():
            for row in rows:
                if row["Weigth"] <= 0 or row["Count"] <= 0:
                    self.fault(f"drop pool {pool_id}", f"row of item {row['ItemID']} needs a positive weight and count")
                self.known_item(f"drop pool {pool_id}", row["ItemID"])

    def check_equipment(self):
        config = self.json("Config")
        self.plane_config = config.get("PlaneConfig", {})
        self.module_quality = {}
        for kind, table in KIND_TABLES.items():
            by_id = {}
            for row in self.xml(table):
                where = f"{table} {row.get('Id')}/{row.get('Level')}"
                module_id, level = self.int_of(where, row["Id"]), self.int_of(where, row["Level"])
                if module_id // 1000 != kind:
                    self.fault(where, "id of another kind")
                if level in by_id.setdefault(module_id, {}):
                    self.fault(where, "repeats a level")
                by_id[module_id][level] = row
                needs = self.json_array(where, row["NeedItem"])
                amounts = self.json_array(where, row["NeedItemAmount"])
                if len(needs) != len(amounts):
                    self.fault(where, "NeedItem and NeedItemAmount differ in length")
                if abs(level) < 50:
                    if len(needs) != 2 or needs[1] != COIN or needs[0] in (COIN, RUBY):
                        self.fault(where, "upgrade cost is not [material, coins]")
                    if any(not isinstance(a, int) or a <= 0 for a in amounts):
                        self.fault(where, "upgrade amounts must be positive integers")
                for item_id in needs:
                    self.known_item(where, item_id)
                if self.float_of(where, row["FireRate"]) <= 0:
                    self.fault(where, "FireRate must be positive")
                self.module_quality[module_id] = self.int_of(where, row["Quality"])
            if not by_id:
                self.fault(table, "is empty")
                continue
            for module_id, levels in by_id.items():
                plain = sorted(level for level in levels if level > 0)
                if plain != list(range(1, 51)):
                    self.fault(f"{table} {module_id}", "levels are not exactly 1..50")
                settings = self.plane_config.get(str(module_id))
                if settings is None:
                    self.fault(f"PlaneConfig {module_id}", "missing")
                    continue
                offered = {int(level) for level in settings.get("Advance", {})}
                advanced = {-level for level in levels if level < 0}
                if offered != advanced:
                    self.fault(f"{table} {module_id}", f"advanced rows {sorted(advanced)} differ from offers {sorted(offered)}")
                if 50 in offered:
                    self.fault(f"PlaneConfig {module_id}", "offers an advance at the last level")
                for level, offer in settings.get("Advance", {}).items():
                    items, amounts = offer.get("AdvanceItems", []), offer.get("AdvanceAmounts", [])
                    if len(items) != 2 or items[0] not in (COIN, RUBY) or len(amounts) != len(items):
                        self.fault(f"PlaneConfig {module_id} advance {level}", "is not [coins or diamonds, material]")
                    for item_id in items:
                        self.known_item(f"PlaneConfig {module_id} advance {level}", item_id)
                if kind == 1 and not isinstance(settings.get("UltimateSkill"), int):
                    self.fault(f"PlaneConfig {module_id}", "a plane needs UltimateSkill")
            highest = max(by_id)
            if 50 not in by_id[highest]:
                self.fault(table, f"highest id {highest} has no level-50 row")
            self.__dict__.setdefault("equipment", {})[kind] = by_id
        for kind, start in ((1, 1001), (2, 2001), (4, 4001), (5, 5001)):
            if start not in self.equipment.get(kind, {}):
                self.fault(KIND_TABLES[kind], f"lacks the starting module {start}")

    def check_enemies_and_levels(self):
        self.enemy_formations = {}
        for row in self.xml("Enemies"):
            where = f"Enemies {row.get('id')}"
            self.enemy_formations.setdefault(self.int_of(where, row["id"]), set()).add(self.int_of(where, row["morionTrail"]))
            if self.int_of(where, row["weaponType"]) not in ENEMY_WEAPONS:
                self.fault(where, "weaponType is no enemy weapon pattern")
            if self.float_of(where, row["controlArgs"]) <= 0:
                self.fault(where, "controlArgs must be positive")
        levels = {}
        for row in self.xml("LevelEnemyData"):
            where = f"level {row.get('Level')}"
            level = self.int_of(where, row["Level"])
            if level in levels:
                self.fault(where, "repeats a level")
            levels[level] = row
            enemies = self.json_array(where, row["EnemiesStr"])
            side = self.json_array(where, row["ETEnemiesStr"])
            waves = self.json_array(where, row["WavesStr"])
            if len(enemies) < 2:
                self.fault(where, "needs at least two stages")
            if not (len(enemies) == len(side) == len(waves)):
                self.fault(where, "EnemiesStr, ETEnemiesStr and WavesStr differ in length")
            for s, stage in enumerate(enemies):
                formations = set()
                for enemy in stage:
                    if enemy not in self.enemy_formations:
                        self.fault(f"{where} stage {s + 1}", f"names the unknown enemy {enemy}")
                    formations |= self.enemy_formations.get(enemy, set())
                if not formations <= MAIN_FORMATIONS:
                    self.fault(f"{where} stage {s + 1}", f"formations {sorted(formations - MAIN_FORMATIONS)} are no main formations")
                if len(formations) < 2:
                    self.fault(f"{where} stage {s + 1}", "needs enemies of at least two formations")
            for s, stage in enumerate(side):
                for enemy in stage:
                    if enemy not in self.enemy_formations:
                        self.fault(f"{where} side {s + 1}", f"names the unknown enemy {enemy}")
                if s >= 1 and not stage:
                    self.fault(f"{where} side {s + 1}", "is empty, which ends the side formations")
            if any(not isinstance(w, int) or w < 1 for w in waves) or sum(waves) < 2:
                self.fault(where, "waves must be positive")
            tasks = self.json_array(where, row["TasksStr"])
            rewards = self.json_array(where, row["RewardsStr"])
            amounts = self.json_array(where, row["AmountsStr"])
            if not (len(tasks) == len(rewards) == len(amounts)):
                self.fault(where, "TasksStr, RewardsStr and AmountsStr differ in length")
            for task in tasks:
                if not (isinstance(task, list) and len(task) == 2 and task[0] in (1, 2, 3, 4)):
                    self.fault(where, f"task {task} is not [type, value]")
            for item_id in rewards:
                self.known_item(where, item_id)
            if any(not isinstance(a, int) or a <= 0 for a in amounts):
                self.fault(where, "reward amounts must be positive integers")
            self.known_item(where, self.int_of(where, row["RareItem"]))
            self.pool(where, self.int_of(where, row["WarehouseID"]))
        if sorted(levels) != list(range(1, 501)):
            self.fault("LevelEnemyData", "levels are not exactly 1..500")
        self.levels = levels
        self.boss_templates = set()
        boss_levels = set()
        for row in self.xml("Boss"):
            where = f"Boss of level {row.get('level')}"
            level = self.int_of(where, row["level"])
            if level in boss_levels:
                self.fault(where, "repeats a level")
            boss_levels.add(level)
            if level not in levels:
                self.fault(where, "belongs to no level")
            self.boss_templates.add(self.int_of(where, row["id"]))
            for piece in row["usingWeapons"].split(";"):
                parts = piece.split(",")
                if len(parts) != 2 or self.int_of(where, parts[0]) not in BOSS_WEAPONS or self.int_of(where, parts[1]) <= 0:
                    self.fault(where, f"weapon {piece!r} is not kind,damage")
            life = self.float_of(where, row["life"])
            if life <= 0:
                self.fault(where, "life must be positive")
            # The score is written as life / 20: a life that lost digits shows here.
            if self.int_of(where, row["score"]) != int(life // 20):
                self.fault(where, f"score {row['score']} is not life {row['life']} / 20")
        for level in range(5, 501, 5):
            if level not in boss_levels:
                self.fault(f"level {level}", "has no boss")

    def check_tasks(self):
        types = []
        for row in self.xml("TaskInfos"):
            types.append(self.int_of("TaskInfos", row["Type"]))
            self.known_item(f"task {row['Type']}", self.int_of("TaskInfos", row["RewardType"]))
            if self.int_of("TaskInfos", row["Target"]) <= 0:
                self.fault(f"task {row['Type']}", "needs a positive target")
        if sorted(types) != [1002, 1003, 1004]:
            self.fault("TaskInfos", f"types {types} are not 1002, 1003, 1004")
        keys = set()
        for row in self.xml("AchievementInfos"):
            key = row["Type"].strip() + row.get("Param", "0").strip()
            where = f"achievement {key}"
            if key in keys:
                self.fault(where, "repeats a key")
            keys.add(key)
            targets = self.json_array(where, row["Targets"])
            rewards = self.json_array(where, row["Rewards"])
            if not targets or len(targets) != len(rewards) or targets != sorted(set(targets)):
                self.fault(where, "needs rising targets with one reward each")
            self.known_item(where, self.int_of(where, row["RewardType"]))
        for type_ in (1002, 1003, 1004):
            if f"{type_}0" not in keys:
                self.fault("AchievementInfos", f"has no ladder {type_}0")

    def check_leaderboards(self):
        boards = [row["Type"] for row in self.json("LeaderBoardData")]
        if sorted(boards) != [0, 1, 2, 3]:
            self.fault("LeaderBoardData", f"boards {boards} are not one per board 0..3")
        for row in self.json("LeaderBoardData"):
            if row["Count"] < 1 or row["MaxValue"] < 1 or not row["MinOffset"] <= row["MaxOffset"] < 0:
                self.fault(f"LeaderBoardData {row['Type']}", "needs lines and a falling ladder")
        for row in self.json("LeaderBoardReward"):
            where = f"LeaderBoardReward {row['Type']} {row['RankSection']}"
            if len(row["RankSection"].split("-")) != 2:
                self.fault(where, "section is not a pair")
            self.int_list(where, row["RankSection"].replace("-", ","))
            items, amounts = self.int_list(where, row["ItemType"]), self.int_list(where, row["Amount"])
            if len(amounts) < len(items):
                self.fault(where, "Amount is shorter than ItemType")
            for item_id in items:
                self.known_item(where, item_id)

    def check_pilots(self):
        skills = self.json("DriverSkillData")
        if [row["Level"] for row in skills] != list(range(1, len(skills) + 1)):
            self.fault("DriverSkillData", "levels are not 1..n in order")
        for row in skills:
            self.known_item(f"DriverSkillData {row['Level']}", row["ItemType"])
            for skill in range(5):
                if not isinstance(row.get(f"Param_{skill}"), (int, float)):
                    self.fault(f"DriverSkillData {row['Level']}", f"lacks Param_{skill}")
        ids = []
        for row in self.json("DriverData"):
            ids.append(row["ID"])
            where = f"DriverData {row['ID']}"
            if row["SkillID"] not in range(5) or row["UnlockType"] not in range(4):
                self.fault(where, "skill or unlock type out of range")
            self.int_list(where, row["AdvanceCost"])
            for kind in ("Score", "Coin", "Plane", "Wingman", "Armor", "SecondWeapon"):
                for part in ("Gain", "Grow", "AdvanceGain"):
                    if not isinstance(row.get(kind + part), (int, float)):
                        self.fault(where, f"lacks {kind + part}")
        if 0 not in ids or len(set(ids)) != len(ids) or max(ids) > 4:
            self.fault("DriverData", f"pilot ids {ids} must be distinct, 0..4, with pilot 0")

    def check_modes(self):
        floors = self.json("EndlessModeData")
        if [row["ID"] for row in floors] != list(range(1, len(floors) + 1)):
            self.fault("EndlessModeData", "floors are not 1..n in order")
        for row in floors:
            where = f"endless floor {row['ID']}"
            if row["Level"] not in self.levels:
                self.fault(where, f"plays the unknown level {row['Level']}")
            items, counts = self.int_list(where, row["DropItems"]), self.int_list(where, row["DropCount"])
            if len(counts) < len(items):
                self.fault(where, "DropCount is shorter than DropItems")
            for item_id in items:
                self.known_item(where, item_id)
            self.pool(where, row["DropPool"])
            if not isinstance(row["ControlArgs"], (int, float)) or row["ControlArgs"] <= 0:
                self.fault(where, "ControlArgs must be a positive number")
        buffs = self.json("EndlessModeBuffData")
        if {row["ID"] for row in buffs} != BUFF_IDS:
            self.fault("EndlessModeBuffData", "does not hold exactly the twelve buffs")
        for row in buffs:
            if row["Weigth"] <= 0 or not row["Args"]:
                self.fault(f"buff {row['ID']}", "needs a positive weight and arguments")
            for key in ("Args", "ArgsDouble"):
                for piece in row[key].split(","):
                    self.float_of(f"buff {row['ID']} {key}", piece)
        abyss = self.json("AbyssBossData")
        if len(abyss) != 3:
            self.fault("AbyssBossData", "needs exactly three rows")
        for row in abyss:
            where = f"abyss row {row.get('ID')}"
            for name in ("Main", "Second", "WingMan", "Armor"):
                for pool_id in self.int_list(where, row[f"SettlementId_{name}"]):
                    self.pool(where, pool_id)
                drops = self.int_list(where, row[f"DropIds_{name}"])
                if len(drops) < 3:
                    self.fault(where, f"DropIds_{name} needs at least three items")
                for item_id in drops:
                    self.known_item(where, item_id)
            for kind in self.int_list(where, row["UsingWeapons"]):
                if kind not in BOSS_WEAPONS:
                    self.fault(where, f"weapon {kind} is no boss pattern")
        misc = self.json("MiscConfig")
        keys = [row["Key"] for row in misc]
        expected = ["AngerValue", "AngerPerEnemy", "DecreaseAngerByBruise", "DriverMaxLevel", "MaxRank",
                    "EndlessModeDisPlay", "DailyCombatUnlock", "AbyssTrailUnlock", "EndlessUnlock"]
        if sorted(keys) != sorted(expected):
            self.fault("MiscConfig", f"keys {keys} are not the nine settings, each once")
        for row in misc:
            if row["Key"] == "EndlessModeDisPlay":
                for item_id in self.int_list("MiscConfig EndlessModeDisPlay", row["Value"]):
                    self.known_item("MiscConfig EndlessModeDisPlay", item_id)
            elif not isinstance(row["Value"], int) or isinstance(row["Value"], bool):
                self.fault(f"MiscConfig {row['Key']}", "must be an integer")
            elif row["Key"] == "AngerValue" and row["Value"] <= 0:
                self.fault("MiscConfig AngerValue", "must be above 0")

    def check_first_battle_gauge(self):
        """The tutorial's first battle (level 1) must fill the pilot's anger gauge, well before
        it ends: the tutorial leaves its first step only then, and its skill step comes 3 s after
        the spawner enters stage 2, so the gauge must be full by then even for a player who is
        hit a few times."""
        misc = {row["Key"]: row["Value"] for row in self.json("MiscConfig")}
        full, gain, loss = (misc.get(k) for k in ("AngerValue", "AngerPerEnemy", "DecreaseAngerByBruise"))
        if not all(isinstance(v, int) and not isinstance(v, bool) for v in (full, gain, loss)) or full <= 0:
            return  # reported by check_modes
        if gain <= 0:
            self.fault("MiscConfig AngerPerEnemy", "must be above 0, or the gauge never fills")
            return
        level_one = next((row for row in self.xml("LevelEnemyData") if row.get("Level") == "1"), None)
        if level_one is None:
            self.fault("LevelEnemyData", "has no level 1, the tutorial's first battle")
            return
        waves = self.json_array("level 1", level_one["WavesStr"])
        if not waves or any(not isinstance(w, int) or w < 1 for w in waves):
            return  # reported by check_enemies_and_levels

        def fill_seconds(hits):
            # The gain comes once a second of play, the first at the start of play.
            return math.ceil((full + hits * loss) / gain) - 1

        # The least the board holds a main formation, from its spawn to the next wave's (its
        # members' flight in, then the spawner's 2 s wait); a level shows one main formation
        # fewer than its waves.
        least_play = FORMATION_LEAST_SECONDS * (sum(waves) - 1)
        least_stage_one = FORMATION_LEAST_SECONDS * waves[0] + SKILL_STEP_AFTER_STAGE_TWO
        if fill_seconds(0) > least_play / 2:
            self.fault("MiscConfig AngerValue/AngerPerEnemy",
                       f"an un-hit player fills the gauge after {fill_seconds(0)} s of play, more than half of level 1's "
                       f"least {least_play} s: the tutorial's first battle may end before it fills")
        if fill_seconds(FEW_HITS) > least_stage_one:
            self.fault("MiscConfig AngerValue/AngerPerEnemy/DecreaseAngerByBruise",
                       f"a player hit {FEW_HITS} times fills the gauge after {fill_seconds(FEW_HITS)} s of play, after the "
                       f"tutorial's skill step (at the least {least_stage_one} s into level 1)")

    def check_config(self):
        config = self.json("Config")
        for i, row in enumerate(config["SignReward"]):
            if len(row) != 7:
                self.fault(f"SignReward {i}", "needs seven items")
            for entry in row:
                self.known_item(f"SignReward {i}", entry["ItemId"], modules_too=True)
        if len(config["SignGift"]) != 4:
            self.fault("SignGift", "needs four gifts")
        for entry in config["SignGift"]:
            self.known_item("SignGift", entry["ItemId"], modules_too=True)
        for i, prizes in enumerate(config["LuckySpin"]):
            if len(prizes) < 6 or sum(p["RandomVal"] for p in prizes) != 100:
                self.fault(f"LuckySpin {i}", "needs six prizes or more with weights adding to 100")
            for p in prizes:
                self.known_item(f"LuckySpin {i}", p["ItemId"], modules_too=True)
        for i, board in enumerate(config["TreasureItems"]):
            if sum(p["RandomVal"] for p in board) != 100:
                self.fault(f"TreasureItems {i}", "weights do not add to 100")
            if not any(self.quality(p["ItemId"]) == 5 for p in board):
                self.fault(f"TreasureItems {i}", "has no rare slot")
            for p in board:
                self.known_item(f"TreasureItems {i}", p["ItemId"], modules_too=True)
        if len(config["TreasureBox"]) != 5:
            self.fault("TreasureBox", "needs five boxes")
        bank = config["BossBank"]
        if not bank:
            self.fault("BossBank", "is empty")
        for entry in bank:
            if entry["BossId"] not in self.boss_templates:
                self.fault("BossBank", f"boss {entry['BossId']} has no chapter template")
        for colour in ("Purple", "Red", "Green"):
            info = config["BossInfos"].get(colour)
            if info is None:
                self.fault("BossInfos", f"lacks {colour}")
                continue
            if len(info["Rewards"]) < 3:
                self.fault(f"BossInfos {colour}", "needs at least three rewards")
            for pool_id in info["SettlementIds"] + info["DropIds"]:
                self.pool(f"BossInfos {colour}", pool_id)
            for kind in info["UsingWeapons"]:
                if kind not in BOSS_WEAPONS:
                    self.fault(f"BossInfos {colour}", f"weapon {kind} is no boss pattern")
            for entry in info["Rewards"]:
                self.known_item(f"BossInfos {colour}", entry["ItemId"])
        # Every module can be obtained: a price, the rewards that grant it, or chips that drop.
        hunt = {p["ItemId"] for board in config["TreasureItems"] for p in board}
        lucky = {p["ItemId"] for prizes in config["LuckySpin"] for p in prizes}
        obtainable_chips = {row["ItemID"] for rows in self.pools.values() for row in rows}
        obtainable_chips |= {e["ItemId"] for row in config["SignReward"] for e in row}
        obtainable_chips |= {e["ItemId"] for e in config["SignGift"] + config["TreasureBox"]} | hunt | lucky
        obtainable_chips |= {self.int_of("RareItem", row["RareItem"]) for row in self.levels.values()}
        for module_id, settings in self.plane_config.items():
            option = settings.get("UnlockOption", 0)
            module = int(module_id)
            if option == 5 and module not in hunt:
                self.fault(f"PlaneConfig {module_id}", "is unlocked by the treasure draw, which never offers it")
            if option == 6 and module not in lucky:
                self.fault(f"PlaneConfig {module_id}", "is unlocked by the lucky wheel, which never offers it")
            if option == 7 and module + 30000 not in obtainable_chips:
                self.fault(f"PlaneConfig {module_id}", "needs chips that nothing gives")
            if option == 0 and module % 1000 != 1:
                self.fault(f"PlaneConfig {module_id}", "has no way to be unlocked")
        for pool_id in self.pools:
            if pool_id not in self.used_pools:
                self.fault(f"drop pool {pool_id}", "is named by nothing")

    def check_weapon_assets(self):
        # (asset, kinds it pairs, equipment kind whose rows name them, template prefix)
        assets = [("Weapons/MainWeaponAssets", range(2001, 2009), 1, "Weapons/MainWeapon_"),
                  ("Weapons/SecondWeaponAssets", range(3001, 3009), 4, "Weapons/SecondWeapon_"),
                  ("Weapons/WingAssets", range(4001, 4009), 5, "Weapons/Wing_")]
        for asset, kinds, module_kind, prefix in assets:
            name = asset.split("/")[-1]
            listed = {}
            for i, entry in enumerate(self.json(asset)):
                kind, path = entry.get("weaponType"), entry.get("thisTypeWeapons")
                if not isinstance(kind, int) or kind not in kinds:
                    self.fault(f"{name} entry {i}", f"{kind!r} is not a kind of this asset")
                elif not isinstance(path, str) or not path.startswith(prefix):
                    self.fault(f"{name} entry {i}", f"{path!r} is not a template path of this asset")
                else:
                    listed.setdefault(kind, path)
            for kind in kinds:
                if kind not in listed:
                    self.fault(name, f"has no template for kind {kind}")
            for module_id, settings in self.plane_config.items():
                if int(module_id) // 1000 != module_kind:
                    continue
                kind = settings.get("WeaponType")
                if kind not in listed:
                    self.fault(f"PlaneConfig {module_id}", f"WeaponType {kind} is not in {asset}")
        # Every plane's skill has its template "Skill/Skill_<id>" (8001 to 8008, built in code).
        for module_id, settings in self.plane_config.items():
            if int(module_id) // 1000 == 1 and settings.get("UltimateSkill") not in range(8001, 8009):
                self.fault(f"PlaneConfig {module_id}", f"UltimateSkill {settings.get('UltimateSkill')!r} has no skill template")

def main(argv):
    folder = argv[0] if argv else os.path.join(ROOT, "assets", "resources")
    faults = Checker(folder).run()
    for line in faults:
        print(line, file=sys.stderr)
    if faults:
        print(f"{len(faults)} faults in {folder}", file=sys.stderr)
        return 1
    print(f"content of {folder}: every reference holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
