// The value tree: kinds and their conversions, members kept sorted, arrays, removal.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "NxLib.Json2.h"

namespace {

// Collects member names in the order the pair enumerator yields them, so tests can check the
// sorting.
std::vector<std::string> Names(const INxJsonValue& AObject) {
  std::vector<std::string> out;
  for (const TNxJsonObjectKeyPair& pair : AObject->ObjectPairEnumerator()) out.push_back(pair.Name);
  return out;
}

// The static type of the argument decides the kind of the value; calling with no argument gives an
// undefined value.
TEST(JsonValue, NewValueOverloadsPickTheKindOfTheArgument) {
  EXPECT_TRUE(TNxJson::NewValue()->IsUndefined());
  EXPECT_TRUE(TNxJson::NewValue(true)->IsBoolean());
  EXPECT_TRUE(TNxJson::NewValue(5)->IsNumber());
  EXPECT_TRUE(TNxJson::NewValue(2.5)->IsNumber());
  // A string literal must not decay to a pointer and become a Boolean.
  EXPECT_TRUE(TNxJson::NewValue("text")->IsString());
  EXPECT_TRUE(TNxJson::NewValue(std::string("text"))->IsString());
}

TEST(JsonValue, ConversionsOfEveryKind) {
  struct Row {
    const char* what;
    INxJsonValue value;
    bool asBoolean;
    TNxJsonNumber asNumber;
    std::string asString;
  };
  auto nullValue = TNxJson::NewValue();
  nullValue->SetNull();
  auto object = TNxJson::NewValue();
  object->SetEmptyObject();
  // In these rows only a true Boolean or a non-zero number converts to true, so the text "42"
  // gives false. Text converts to a number when it reads whole as one ("1.5e2" gives 150); "12px"
  // gives 0. Undefined, null and objects give false, 0 and "".
  const Row rows[] = {
      {"true", TNxJson::NewValue(true), true, 1, "true"},
      {"false", TNxJson::NewValue(false), false, 0, "false"},
      {"number", TNxJson::NewValue(-2.75), true, -2.75L, "-2.75"},
      {"zero", TNxJson::NewValue(0), false, 0, "0"},
      {"integer text", TNxJson::NewValue("42"), false, 42, "42"},
      {"decimal text", TNxJson::NewValue("1.5e2"), false, 150, "1.5e2"},
      {"other text", TNxJson::NewValue("12px"), false, 0, "12px"},
      {"undefined", TNxJson::NewValue(), false, 0, ""},
      {"null", nullValue, false, 0, ""},
      {"object", object, false, 0, ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.value->AsBoolean(), r.asBoolean) << r.what;
    EXPECT_EQ(r.value->AsNumber(), r.asNumber) << r.what;
    EXPECT_EQ(r.value->AsString(), r.asString) << r.what;
  }
}

// With a default argument, a conversion happens only when the value already has the target kind;
// otherwise the default comes back. So AsInteger(-1) gives 7 for 7.9, but -1 for the text "7".
TEST(JsonValue, DefaultFormsAnswerOnlyForTheirOwnKind) {
  const auto number = TNxJson::NewValue(7.9);
  const auto text = TNxJson::NewValue("7");
  const auto flag = TNxJson::NewValue(true);
  EXPECT_EQ(number->AsInteger(-1), 7);
  EXPECT_EQ(text->AsInteger(-1), -1);
  EXPECT_EQ(text->AsNumber(-1), -1);
  EXPECT_EQ(flag->AsNumber(-1), -1);
  EXPECT_EQ(number->AsBoolean(false), false);
  EXPECT_EQ(flag->AsBoolean(false), true);
  EXPECT_EQ(number->AsString("d"), "d");
  EXPECT_EQ(text->AsString("d"), "7");
}

// The fraction is dropped: -2.7 gives -2 and 2.7 gives 2. Values beyond the int64 range give its
// max or min. Text is still converted when no default is passed.
TEST(JsonValue, AsIntegerTruncatesTowardZeroAndStopsAtTheRangeEnds) {
  EXPECT_EQ(TNxJson::NewValue(-2.7)->AsInteger(), -2);
  EXPECT_EQ(TNxJson::NewValue(2.7)->AsInteger(), 2);
  EXPECT_EQ(TNxJson::NewValue(1e30)->AsInteger(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(TNxJson::NewValue(-1e30)->AsInteger(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(TNxJson::NewValue("-800")->AsInteger(), -800);
}

// "a" is added twice and stays one member. "B" (0x42) sorts before "a" and "b" because order is by
// code unit, not letters.
TEST(JsonValue, MembersStaySortedInCodeUnitOrderAndUnique) {
  auto object = TNxJson::NewValue();
  // U+E000 is one UTF-16 unit, U+1F600 a surrogate pair starting at D83D: the pair sorts
  // first, although its UTF-8 bytes (F0...) are greater than those of U+E000 (EE...).
  for (const char* name : {"b", "a", "\xEE\x80\x80", "\xF0\x9F\x98\x80", "B", "\xC3\xA9", "a"})
    object->Add(name, TNxJson::NewValue(name));
  EXPECT_EQ(Names(object),
            (std::vector<std::string>{"B", "a", "b", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xEE\x80\x80"}));
  // CompareJsonNames returns negative, zero or positive, and a name that is a prefix of another
  // sorts first.
  EXPECT_LT(CompareJsonNames("\xF0\x9F\x98\x80", "\xEE\x80\x80"), 0);
  EXPECT_GT(CompareJsonNames("\xEF\xBF\xBD", "\xF4\x8F\xBF\xBF"), 0);
  EXPECT_LT(CompareJsonNames("ab", "abc"), 0);
  EXPECT_EQ(CompareJsonNames("ab", "ab"), 0);

  // Adding an existing name replaces its value in place. The count stays 6, and the new node sits
  // at index 1, where "a" was.
  const auto replacement = TNxJson::NewValue(9);
  object->Add("a", replacement);
  EXPECT_EQ(object->Count(), 6);
  EXPECT_EQ(object->GetValues("a"), replacement);
  EXPECT_EQ(object->GetObjectPairByIndex(1).Value, replacement);
}

// A named Add turns the string into an object. An unnamed Add then turns that object into an array
// and drops its members, so the count is 1, the new element. An array's string form is "".
TEST(JsonValue, AddTurnsOtherKindsIntoTheNeededContainer) {
  auto v = TNxJson::NewValue("text");
  v->Add("x", TNxJson::NewValue(1));
  EXPECT_TRUE(v->IsObject());
  EXPECT_EQ(v->Count(), 1);
  v->Add(TNxJson::NewValue(2));
  ASSERT_TRUE(v->IsArray());
  EXPECT_EQ(v->Count(), 1) << "the members are discarded";
  EXPECT_EQ(v->AsString(), "");
}

// Add and Insert skip a node the array already holds, judged by identity, while an equal but
// separate node is taken. Trace: [1, 1'] then [0, 1, 1'], then index 99 appends 3, Insert(-5, one)
// is skipped, and 5 and 6 go in at 2 in their order, giving 0, 1, 5, 6, 1', 3.
TEST(JsonValue, ArrayAddAndInsertNeverHoldTheSameNodeTwice) {
  auto array = TNxJson::NewValue();
  const auto one = TNxJson::NewValue(1);
  array->Add(one);
  array->Add(one);
  array->Add(TNxJson::NewValue(1));  // equal, but another node
  EXPECT_EQ(array->Count(), 2);
  array->Insert(0, TNxJson::NewValue(0));
  array->Insert(99, TNxJson::NewValue(3));
  array->Insert(-5, one);
  array->Insert(2, {TNxJson::NewValue(5), TNxJson::NewValue(6)});
  std::vector<std::int64_t> numbers;
  for (const INxJsonValue& e : *array) numbers.push_back(e->AsInteger());
  EXPECT_EQ(numbers, (std::vector<std::int64_t>{0, 1, 5, 6, 1, 3}));
  // A null element is stored and reads back as undefined at index 6.
  array->Add(nullptr);
  EXPECT_TRUE(array->GetByIndex(6)->IsUndefined());
}

TEST(JsonValue, LookupsOfMissingPartsGiveFreshUndefinedValues) {
  auto object = TNxJson::NewValue();
  object->Add("present", TNxJson::NewValue(1));
  object->Add("undefined", TNxJson::NewValue());

  // The undefined value returned for a missing name is not attached to the object, so setting a
  // number on it leaves "absent" out.
  const INxJsonValue missing = object->GetValues("absent");
  EXPECT_TRUE(missing->IsUndefined());
  missing->SetNumber(5);
  EXPECT_FALSE(object->Contains("absent")) << "a missing member is not created by looking";
  EXPECT_TRUE(object->Contains("present"));
  // A member whose value is undefined does not count as contained.
  EXPECT_FALSE(object->Contains("undefined"));

  EXPECT_TRUE(object->GetByIndex(2)->IsUndefined());
  EXPECT_TRUE(object->GetByIndex(-1)->IsUndefined());
  // A pair index past the end gives an empty name with an undefined value, not an exception.
  const TNxJsonObjectKeyPair outside = object->GetObjectPairByIndex(5);
  EXPECT_EQ(outside.Name, "");
  EXPECT_TRUE(outside.Value->IsUndefined());
  EXPECT_TRUE(TNxJson::NewValue(3)->GetValues("x")->IsUndefined());

  const auto undefined = TNxJson::NewValue();
  // Unlike a number, which gives a fresh undefined value, an undefined value asked for a member
  // returns itself.
  EXPECT_EQ(undefined->GetValues("x"), undefined) << "an undefined value answers for itself";
}

TEST(JsonValue, RemoveByNodeOrByName) {
  auto object = TNxJson::NewValue();
  const auto b = TNxJson::NewValue(2);
  object->Add("a", TNxJson::NewValue(1));
  object->Add("b", b);
  // Removal by node or by name returns true only when something was removed, so the second attempt
  // returns false.
  EXPECT_TRUE(object->Remove(b));
  EXPECT_FALSE(object->Remove(b));
  EXPECT_TRUE(object->Remove("a"));
  EXPECT_FALSE(object->Remove("a"));
  EXPECT_EQ(object->Count(), 0);

  auto array = TNxJson::NewValue();
  const auto e = TNxJson::NewValue(1);
  array->Add(TNxJson::NewValue(1));
  array->Add(e);
  // The node itself is removed, not the earlier element that equals it, as the remaining element
  // differs from e.
  EXPECT_TRUE(array->Remove(e));
  ASSERT_EQ(array->Count(), 1);
  EXPECT_NE(array->GetByIndex(0), e);
}

// Clear keeps a container's kind and makes it empty; any other kind becomes undefined.
TEST(JsonValue, ClearEmptiesContainersAndUndefinesTheRest) {
  auto object = TNxJson::NewValue();
  object->Add("a", TNxJson::NewValue(1));
  object->Clear();
  EXPECT_TRUE(object->IsObject());
  EXPECT_EQ(object->Count(), 0);
  auto text = TNxJson::NewValue("x");
  text->Clear();
  EXPECT_TRUE(text->IsUndefined());
  EXPECT_EQ(text->AsString(), "");
}

TEST(JsonValue, EnumerationVisitsMemberValuesInNameOrder) {
  auto object = TNxJson::NewValue();
  object->Add("z", TNxJson::NewValue(26));
  object->Add("a", TNxJson::NewValue(1));
  std::vector<std::int64_t> values;
  // Enumerating an object yields member values in name order, so 1 (from "a") comes before 26 even
  // though "z" was added first.
  for (const INxJsonValue& v : object->GetEnumerator()) values.push_back(v->AsInteger());
  EXPECT_EQ(values, (std::vector<std::int64_t>{1, 26}));
  EXPECT_EQ(Names(object), (std::vector<std::string>{"a", "z"}));
}

}  // namespace
