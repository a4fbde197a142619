#pragma once
// The JSON value tree of the settings and configuration files: reference-counted nodes,
// object members kept sorted by name, dotted-path access, and the class-level entry
// points that parse and save whole documents.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "NxLib.JsonErrors.h"
#include "NxLib.JsonNumber.h"

enum class TJSONType : std::uint8_t {
  jvUndefined,
  jvObject,
  jvObjectKeyPair,  // kept for the order of the kinds; no node is ever of this kind
  jvArray,
  jvString,
  jvNumber,
  jvBoolean,
  jvNull,
};
using enum TJSONType;

class TNxJsonValue;
using INxJsonValue = std::shared_ptr<TNxJsonValue>;

struct TNxJsonObjectKeyPair {
  std::string Name;
  INxJsonValue Value;
};

// Member order: ordinal, case-sensitive order of the names' UTF-16 code units, the order
// of the program's documents on Windows. It differs from the byte order of UTF-8 only
// between U+E000..U+FFFF and the characters beyond U+FFFF. Negative, zero or positive.
int CompareJsonNames(std::string_view A, std::string_view B);

// Visits the member values of an object or the elements of an array by position.
class TNxJsonValueEnumerator {
 public:
  using difference_type = std::ptrdiff_t;
  using value_type = INxJsonValue;
  TNxJsonValueEnumerator() = default;
  TNxJsonValueEnumerator(const TNxJsonValue* AOwner, int AIndex) : FOwner(AOwner), FIndex(AIndex) {}
  INxJsonValue operator*() const;
  TNxJsonValueEnumerator& operator++() {
    ++FIndex;
    return *this;
  }
  TNxJsonValueEnumerator operator++(int) {
    auto old = *this;
    ++FIndex;
    return old;
  }
  friend bool operator==(const TNxJsonValueEnumerator&, const TNxJsonValueEnumerator&) = default;

 private:
  const TNxJsonValue* FOwner = nullptr;
  int FIndex = 0;
};

struct TNxJsonValueRange {
  TNxJsonValueEnumerator First, Last;
  TNxJsonValueEnumerator begin() const { return First; }
  TNxJsonValueEnumerator end() const { return Last; }
};

class TNxJsonPairEnumerator {
 public:
  using Iterator = std::vector<TNxJsonObjectKeyPair>::const_iterator;
  TNxJsonPairEnumerator(Iterator ABegin, Iterator AEnd) : FBegin(ABegin), FEnd(AEnd) {}
  Iterator begin() const { return FBegin; }
  Iterator end() const { return FEnd; }

 private:
  Iterator FBegin, FEnd;
};

class TNxJsonValue : public std::enable_shared_from_this<TNxJsonValue> {
  struct TKey {
    explicit TKey() = default;
  };
  friend class TNxJson;
  friend class TNxJsonParser;

 public:
  // Nodes live in shared pointers only: TNxJson::NewValue makes them.
  explicit TNxJsonValue(TKey) {}
  ~TNxJsonValue();
  TNxJsonValue(const TNxJsonValue&) = delete;
  TNxJsonValue& operator=(const TNxJsonValue&) = delete;

  // Array append; the same node is never added twice. An empty pointer adds an
  // undefined value. Any other kind first becomes an empty array.
  void Add(const INxJsonValue& AValue);
  // Object member: replaces the value of an existing name, else inserts at the sorted
  // place. Any other kind first becomes an empty object.
  void Add(const std::string& AName, const INxJsonValue& AValue);

  // A Boolean's value; a number is true when non-zero; anything else false.
  bool AsBoolean() const;
  bool AsBoolean(bool ADefaultValue) const { return FType == jvBoolean ? FBoolean : ADefaultValue; }
  // AsNumber truncated toward zero.
  std::int64_t AsInteger() const { return TruncateJsonNumber(AsNumber()); }
  std::int64_t AsInteger(std::int64_t ADefaultValue) const {
    return FType == jvNumber ? TruncateJsonNumber(FNumber) : ADefaultValue;
  }
  // A number's value; a Boolean 0 or 1; a string read as a number (else 0); else 0.
  TNxJsonNumber AsNumber() const;
  TNxJsonNumber AsNumber(TNxJsonNumber ADefaultValue) const { return FType == jvNumber ? FNumber : ADefaultValue; }
  // A string's text; a number as the writer writes it; "true" or "false"; else empty.
  std::string AsString() const;
  std::string AsString(const std::string& ADefaultValue) const { return FType == jvString ? FString : ADefaultValue; }

  // An object or array loses its members or elements and keeps its kind; any other
  // value becomes undefined.
  void Clear();
  // A member of that name whose value is not undefined.
  bool Contains(std::string_view AName) const;
  // Members or elements; 0 for other kinds.
  int Count() const;
  // Removes the value at the path, then every parent that became empty, up to but not
  // including this value. A missing part ends the walk quietly; a malformed path throws
  // EJsonBadPath.
  void Delete(std::string_view APath);
  // A member's value or an element by position; otherwise a fresh undefined value.
  INxJsonValue GetByIndex(int AIndex) const;
  TNxJsonValueEnumerator begin() const { return {this, 0}; }
  TNxJsonValueEnumerator end() const { return {this, Count()}; }
  TNxJsonValueRange GetEnumerator() const { return {begin(), end()}; }
  // "a.b[2].c": names after "." or at the start, indexes in brackets. Missing parts give
  // an undefined value; an empty path, or a call on an undefined value, gives this
  // value. A "]" outside an index, an index that is not a whole number or one left open
  // throws EJsonBadPath "Malformed path.".
  INxJsonValue GetPathedValue(std::string_view APath);
  // The member at that position; out of range (or not an object) an empty name with a
  // fresh undefined value.
  TNxJsonObjectKeyPair GetObjectPairByIndex(int AIndex) const;
  // The member of exactly that name; missing, or this not an object, gives a fresh
  // undefined value; an undefined value gives itself.
  INxJsonValue GetValues(std::string_view AName);
  TJSONType GetValueType() const { return FType; }
  // Array insertion before position AIndex (clamped to the ends), with Add's rules.
  void Insert(int AIndex, const INxJsonValue& AValue);
  void Insert(int AIndex, const std::vector<INxJsonValue>& AValues);
  bool IsArray() const { return FType == jvArray; }
  bool IsBoolean() const { return FType == jvBoolean; }
  bool IsNumber() const { return FType == jvNumber; }
  bool IsNull() const { return FType == jvNull; }
  bool IsObject() const { return FType == jvObject; }
  bool IsString() const { return FType == jvString; }
  bool IsUndefined() const { return FType == jvUndefined; }
  TNxJsonPairEnumerator ObjectPairEnumerator() const { return {FMembers.begin(), FMembers.end()}; }
  // Removes that node (compared by identity) from an array, or the member holding it
  // from an object; true when something was removed.
  bool Remove(const INxJsonValue& AValue);
  // Removes the member of that name; true when there was one.
  bool Remove(std::string_view AName);
  void SetBoolean(bool AValue);
  void SetEmptyArray();
  void SetEmptyObject();
  void SetNull();
  void SetNumber(TNxJsonNumber AValue);
  // "a.b.c": sets member c of member b of member a, creating (or turning into objects)
  // the values on the way. Empty names are skipped; "[" or "]" throws EJsonBadPath
  // "Malformed path.", and so does a path without any name.
  void SetPathedValue(std::string_view APath, const INxJsonValue& AValue);
  void SetString(std::string_view AValue);

 private:
  TJSONType FType = jvUndefined;
  bool FBoolean = false;
  TNxJsonNumber FNumber = 0;
  std::string FString;
  std::vector<TNxJsonObjectKeyPair> FMembers;
  std::vector<INxJsonValue> FElements;

  void Reset(TJSONType AType);
  // The position of AName in FMembers, or where it would go; AFound tells which.
  std::size_t FindMember(std::string_view AName, bool& AFound) const;
  // The node one step down, or nothing when that part is missing.
  INxJsonValue ChildByName(std::string_view AName) const;
  INxJsonValue ChildByIndex(std::int64_t AIndex) const;
};

// Whole documents: new nodes, parsing, and saving in the writer's default layout.
class TNxJson {
 public:
  static INxJsonValue NewValue();
  static INxJsonValue NewValue(bool AValue);
  template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  static INxJsonValue NewValue(T AValue) {
    return NewNumber(static_cast<TNxJsonNumber>(AValue));
  }
  static INxJsonValue NewValue(std::string_view AValue);
  static INxJsonValue NewValue(const char* AValue) { return NewValue(std::string_view(AValue)); }

  // Each gives an undefined value for an empty input and throws EJsonScanner or
  // EScannerError for a malformed one; text behind the first value is not read.
  static INxJsonValue Parse(std::string_view AText);
  // The bytes of a file, in any encoding the scanner detects.
  static INxJsonValue ParseBytes(std::span<const std::uint8_t> ABytes);
  // Reads the stream to its end; a null stream throws EScannerError "Invalid parameter.".
  static INxJsonValue Parse(std::istream* AStream);
  // A file that cannot be opened gives an undefined value.
  static INxJsonValue ParseFromFile(const std::string& AFileName);

  // UTF-8 with a byte-order mark, lines ending in CR LF; false when the value renders
  // to nothing (an undefined or empty pointer) or the file or stream cannot be written.
  // An existing file is replaced only by a complete new one.
  static bool SaveToFile(const INxJsonValue& AValue, const std::string& AFileName);
  static bool SaveToStream(const INxJsonValue& AValue, std::ostream& AStream);
  // The rendered text (UTF-8, no mark).
  static std::string SaveToString(const INxJsonValue& AValue);

 private:
  static INxJsonValue NewNumber(TNxJsonNumber AValue);
};
