/*
 * Implements the value nodes. A node holds one kind at a time, and Reset wipes every field
 * whenever a setter, Add or Insert switches the kind, so switching discards the old content.
 * Object members stay sorted by CompareJsonNames, and FindMember binary-searches them. ChildByName
 * and ChildByIndex return null for a miss, while the public getters substitute a fresh undefined
 * node. Add and Insert never store a null pointer, and the destructor releases deep trees without
 * deep recursion.
 */
#include "NxLib.Json2.h"

#include <algorithm>

namespace {

// Byte ranks that turn UTF-8 byte order into UTF-16 code-unit order: lead bytes of
// characters beyond U+FFFF (F0..F4, surrogate pairs D800.. in UTF-16) move in front of
// those of U+E000..U+FFFF (EE, EF). Within one lead byte both orders agree.
constexpr std::uint8_t NameRank(std::uint8_t B) {
  if (B >= 0xF0 && B <= 0xF4) return static_cast<std::uint8_t>(B - 2);
  if (B == 0xEE || B == 0xEF) return static_cast<std::uint8_t>(B + 5);
  return B;
}

}  // namespace

int CompareJsonNames(std::string_view A, std::string_view B) {
  const std::size_t n = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (A[i] == B[i]) continue;
    const auto a = NameRank(static_cast<std::uint8_t>(A[i]));
    const auto b = NameRank(static_cast<std::uint8_t>(B[i]));
    return a < b ? -1 : 1;
  }
  // With an equal prefix, the shorter name sorts first: "ab" before "abc".
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

// Releasing a deep tree the usual way would recurse once per level. Children held
// nowhere else are moved to a work list instead and emptied one after the other, so that
// each destructor meets a node without children.
TNxJsonValue::~TNxJsonValue() {
  std::vector<INxJsonValue> pending;
  // A use_count of 1 means only this tree owns the child; children shared elsewhere are left to
  // their other owners.
  auto takeChildren = [&pending](TNxJsonValue& ANode) {
    for (TNxJsonObjectKeyPair& pair : ANode.FMembers)
      if (pair.Value && pair.Value.use_count() == 1) pending.push_back(std::move(pair.Value));
    for (INxJsonValue& element : ANode.FElements)
      if (element && element.use_count() == 1) pending.push_back(std::move(element));
  };
  takeChildren(*this);
  while (!pending.empty()) {
    // The popped node dies at the end of this turn, after its own children were moved out, so its
    // destructor finds only empty or shared slots.
    const INxJsonValue node = std::move(pending.back());
    pending.pop_back();
    takeChildren(*node);
  }
}

// The owner must outlive the enumerator; a position past the end yields a fresh undefined node.
INxJsonValue TNxJsonValueEnumerator::operator*() const { return FOwner->GetByIndex(FIndex); }

void TNxJsonValue::Reset(TJSONType AType) {
  FType = AType;
  FBoolean = false;
  FNumber = 0;
  FString.clear();
  FMembers.clear();
  FElements.clear();
}

std::size_t TNxJsonValue::FindMember(std::string_view AName, bool& AFound) const {
  const auto it = std::lower_bound(FMembers.begin(), FMembers.end(), AName,
                                   [](const TNxJsonObjectKeyPair& APair, std::string_view AKey) {
                                     return CompareJsonNames(APair.Name, AKey) < 0;
                                   });
  // lower_bound needs FMembers sorted by CompareJsonNames; the byte comparison then tells a real
  // match from a mere insertion point.
  AFound = it != FMembers.end() && it->Name == AName;
  return static_cast<std::size_t>(it - FMembers.begin());
}

void TNxJsonValue::Add(const INxJsonValue& AValue) { Insert(Count(), AValue); }

void TNxJsonValue::Add(const std::string& AName, const INxJsonValue& AValue) {
  if (FType != jvObject) Reset(jvObject);
  // A null pointer is stored as an undefined node, so members never hold null.
  const INxJsonValue value = AValue ? AValue : TNxJson::NewValue();
  bool found;
  const std::size_t at = FindMember(AName, found);
  if (found)
    FMembers[at].Value = value;
  else
    FMembers.insert(FMembers.begin() + static_cast<std::ptrdiff_t>(at), TNxJsonObjectKeyPair{AName, value});
}

void TNxJsonValue::Insert(int AIndex, const INxJsonValue& AValue) { Insert(AIndex, std::vector<INxJsonValue>{AValue}); }

void TNxJsonValue::Insert(int AIndex, const std::vector<INxJsonValue>& AValues) {
  if (FType != jvArray) Reset(jvArray);
  // For three elements, -5 clamps to 0 and 100 clamps to 3.
  auto at = static_cast<std::size_t>(std::clamp(AIndex, 0, Count()));
  for (const INxJsonValue& v : AValues) {
    const INxJsonValue value = v ? v : TNxJson::NewValue();
    // The identity check also covers elements inserted earlier in this call; a null input becomes
    // a new node each time, so several nulls are all added.
    if (std::find(FElements.begin(), FElements.end(), value) != FElements.end()) continue;
    // The position only advances on an insertion, so Insert(1, {x, y}) on [a, b] gives [a, x, y,
    // b].
    FElements.insert(FElements.begin() + static_cast<std::ptrdiff_t>(at++), value);
  }
}

bool TNxJsonValue::AsBoolean() const {
  if (FType == jvBoolean) return FBoolean;
  if (FType == jvNumber) return FNumber != 0;
  return false;
}

TNxJsonNumber TNxJsonValue::AsNumber() const {
  switch (FType) {
    case jvNumber: return FNumber;
    case jvBoolean: return FBoolean ? 1 : 0;
    // A string such as "12" reads as 12; one that is not a number reads as 0.
    case jvString: return ParseJsonNumber(FString).value_or(0);
    default: return 0;
  }
}

std::string TNxJsonValue::AsString() const {
  switch (FType) {
    case jvString: return FString;
    case jvNumber: return FormatJsonNumber(FNumber);
    case jvBoolean: return FBoolean ? "true" : "false";
    default: return {};
  }
}

void TNxJsonValue::Clear() {
  if (FType == jvObject || FType == jvArray)
    Reset(FType);
  else
    Reset(jvUndefined);
}

bool TNxJsonValue::Contains(std::string_view AName) const {
  const INxJsonValue v = ChildByName(AName);
  // A member stored as undefined, for example by Add with a null value, counts as absent.
  return v && !v->IsUndefined();
}

int TNxJsonValue::Count() const {
  if (FType == jvObject) return static_cast<int>(FMembers.size());
  if (FType == jvArray) return static_cast<int>(FElements.size());
  return 0;
}

INxJsonValue TNxJsonValue::ChildByName(std::string_view AName) const {
  if (FType != jvObject) return nullptr;
  bool found;
  const std::size_t at = FindMember(AName, found);
  return found ? FMembers[at].Value : nullptr;
}

INxJsonValue TNxJsonValue::ChildByIndex(std::int64_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  const auto i = static_cast<std::size_t>(AIndex);
  // On an object, positions follow the sorted member order, not the insertion order.
  return FType == jvObject ? FMembers[i].Value : FElements[i];
}

INxJsonValue TNxJsonValue::GetByIndex(int AIndex) const {
  INxJsonValue v = ChildByIndex(AIndex);
  return v ? v : TNxJson::NewValue();
}

TNxJsonObjectKeyPair TNxJsonValue::GetObjectPairByIndex(int AIndex) const {
  if (FType == jvObject && AIndex >= 0 && AIndex < Count()) return FMembers[static_cast<std::size_t>(AIndex)];
  return {std::string(), TNxJson::NewValue()};
}

INxJsonValue TNxJsonValue::GetValues(std::string_view AName) {
  // An undefined receiver returns itself, so chained lookups below a missing part stay on one node
  // instead of allocating one per step.
  if (FType == jvUndefined) return shared_from_this();
  INxJsonValue v = ChildByName(AName);
  return v ? v : TNxJson::NewValue();
}

bool TNxJsonValue::Remove(const INxJsonValue& AValue) {
  if (FType == jvArray) {
    const auto it = std::find(FElements.begin(), FElements.end(), AValue);
    if (it == FElements.end()) return false;
    FElements.erase(it);
    return true;
  }
  if (FType == jvObject) {
    // Compared by identity; a node held under several names loses only its first member in sorted
    // order.
    const auto it = std::find_if(FMembers.begin(), FMembers.end(),
                                 [&](const TNxJsonObjectKeyPair& APair) { return APair.Value == AValue; });
    if (it == FMembers.end()) return false;
    FMembers.erase(it);
    return true;
  }
  return false;
}

bool TNxJsonValue::Remove(std::string_view AName) {
  if (FType != jvObject) return false;
  bool found;
  const std::size_t at = FindMember(AName, found);
  if (found) FMembers.erase(FMembers.begin() + static_cast<std::ptrdiff_t>(at));
  return found;
}

void TNxJsonValue::SetBoolean(bool AValue) {
  Reset(jvBoolean);
  FBoolean = AValue;
}

void TNxJsonValue::SetEmptyArray() { Reset(jvArray); }

void TNxJsonValue::SetEmptyObject() { Reset(jvObject); }

void TNxJsonValue::SetNull() { Reset(jvNull); }

void TNxJsonValue::SetNumber(TNxJsonNumber AValue) {
  Reset(jvNumber);
  FNumber = AValue;
}

void TNxJsonValue::SetString(std::string_view AValue) {
  Reset(jvString);
  FString = AValue;
}
