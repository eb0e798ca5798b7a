/*
 * Checks a store that loads named tables from JSON, each with a list of column names and a list of
 * rows. Load fills the store, a lookup by name gives a table, and the table gives rows and cells
 * by index or through a reader that only moves forward. Whatever is absent is answered with a null
 * pointer or -1, while malformed input raises and leaves the store empty.
 */
#include "framework/json/litedb/json_lite_db.hpp"

#include "tests/framework/json/error_of.hpp"

#include <gtest/gtest.h>

namespace {

using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JInvalidTypeException;
using VelPlugin::Data::Json::testing::ErrorOf;
using VelPlugin::Data::JsonLiteDB::JsonLiteDB;

// The third row is shorter than the column list, and the second table has neither columns nor
// rows; both must load.
constexpr const char* kStore = R"({
  "Items": {"Columes": ["Id", "Name"], "Values": [[1, "a"], [2, "b"], [3]]},
  "Empty": {"Columes": [], "Values": []}
})";

TEST(JsonLiteDB, LooksUpTablesColumnsAndCells) {
  JsonLiteDB db;
  EXPECT_EQ(db["Items"], nullptr) << "nothing before a load";
  db.Load(kStore);
  ASSERT_TRUE(db.inited);
  const JsonLiteDB::Table* items = db["Items"];
  ASSERT_NE(items, nullptr);
  // Table names are matched with their case.
  EXPECT_EQ(db["items"], nullptr);
  EXPECT_EQ(items->RowsCount(), 3);
  EXPECT_EQ(items->GetColumeOrdinal("Name"), 1);
  EXPECT_EQ(items->GetColumeOrdinal("Price"), -1);
  ASSERT_NE(items->GetValue(1, 1), nullptr);
  EXPECT_EQ(items->GetValue(1, 1)->AsString(), "b");
  struct Cell {
    int row, colume;
  };
  // One row past the end, a negative row, a column past the end, a negative column, and a column
  // that exists but that the short third row does not fill.
  for (Cell absent : {Cell{3, 0}, Cell{-1, 0}, Cell{0, 5}, Cell{0, -1}, Cell{2, 1}})
    EXPECT_EQ(items->GetValue(absent.row, absent.colume), nullptr) << absent.row << "," << absent.colume;
  EXPECT_EQ(items->GetRow(3), nullptr);
  EXPECT_EQ(items->GetRow(-1), nullptr);
  EXPECT_EQ(db["Empty"]->RowsCount(), 0);

  db.Reset();
  EXPECT_FALSE(db.inited);
  EXPECT_EQ(db["Items"], nullptr);
}

TEST(JsonLiteDB, GivesOutTheLoadedNodes) {
  const auto json = JObject::Parse(kStore);
  JsonLiteDB db;
  db.Load(*json);
  // Compares pointers: the table hands out the nodes of the loaded tree, not copies, so a change
  // to one is seen through the other.
  EXPECT_EQ(db["Items"]->GetRow(0), json->Get("Items.Values")->AsArray()->First());
  EXPECT_EQ(db["Items"]->GetValue(0, 1), (*json->Get("Items.Values")->AsArray()->First())[1]);
}

TEST(JsonLiteDB, ReaderWalksRowsForward) {
  JsonLiteDB db;
  db.Load(kStore);
  auto reader = db["Items"]->GetReader();
  EXPECT_EQ(reader.index, -1);
  EXPECT_EQ(reader["Id"], nullptr) << "no row before the first Read";
  EXPECT_EQ(reader.ToString(), "null");
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader["Id"]->AsInt(), 1);
  EXPECT_EQ(reader["Nope"], nullptr);
  EXPECT_EQ(reader.ToString(), R"([1,"a"])");
  ASSERT_TRUE(reader.Read());
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader["Name"], nullptr) << "a short row has no cell there";
  EXPECT_FALSE(reader.Read());
  EXPECT_FALSE(reader.Read());
  // Read moves the index even when it fails: three rows take it from -1 to 2, and the two failed
  // calls to 3 and 4.
  EXPECT_EQ(reader.index, 4);
}

TEST(JsonLiteDB, MalformedTablesRaiseAndLeaveTheStoreUninitialised) {
  struct Case {
    const char* json;
    const char* error;
  };
  // A null message means that only the kind of the exception is checked.
  const Case cases[] = {
      {R"({"T": {"Values": []}})", "Try to do AsArray() on None token! (name=\"Columes\")"},
      {R"({"T": {"Columes": []}})", "Try to do AsArray() on None token! (name=\"Values\")"},
      {R"({"T": [1]})", nullptr},
      {R"({"T": {"Columes": [1], "Values": []}})", nullptr},
      {R"({"T": {"Columes": ["a"], "Values": [1]}})", nullptr},
  };
  for (const Case& c : cases) {
    JsonLiteDB db;
    // A good load comes first, so that the checks below show a failed load also discards the
    // tables that were there before.
    db.Load(R"({"Good": {"Columes": [], "Values": []}})");
    const auto object = JObject::Parse(c.json);
    EXPECT_THROW(db.Load(*object), JInvalidTypeException) << c.json;
    if (c.error) {
      EXPECT_EQ(ErrorOf([&] { db.Load(*object); }), c.error);
    }
    EXPECT_FALSE(db.inited) << c.json;
    EXPECT_EQ(db["Good"], nullptr) << c.json;
    EXPECT_EQ(db["T"], nullptr) << c.json;
  }
}

TEST(JsonLiteDB, DuplicateColumnAndNonObjectTextAreRefused) {
  JsonLiteDB db;
  EXPECT_EQ(ErrorOf([&] { db.Load(R"({"T": {"Columes": ["a", "a"], "Values": []}})"); }),
            "An item with the same key has already been added. Key: a");
  EXPECT_FALSE(db.inited);
  // The store can be loaded again after a failure, and the next failure resets it once more.
  db.Load(kStore);
  EXPECT_THROW(db.Load("[1, 2]"), VelPlugin::Data::Json::JsonException);
  EXPECT_FALSE(db.inited);
  EXPECT_THROW(db.Load(""), VelPlugin::Data::Json::JsonException);
}

}  // namespace
