/*
 * Turns scanner tokens into a tree of INxJsonValue nodes by recursive descent. ParseValue
 * dispatches on the current token, and ParseObject and ParseArray call it for each member or
 * element, with a depth that grows by one per container. Each step expects the scanner to stand on
 * the first token of its value, and NextToken moves it on past whitespace. Errors leave through
 * [[noreturn]] helpers that throw with the scanner's row and column, so no partial tree is
 * returned. Object members are sorted and made unique only after the closing brace.
 */
#include "NxLib.JsonParser.h"

#include <algorithm>

namespace {

// Sorting once keeps large objects linear-logarithmic; a repeated name keeps its last
// value, as adding the members one by one would.
void SortMembers(std::vector<TNxJsonObjectKeyPair>& AMembers) {
  // Example: a=1, b=2, a=3 sorts to a=1, a=3, b=2, because stable_sort keeps equal names in input
  // order. The loop below then moves 3 into the first a, leaving a=3, b=2.
  std::stable_sort(AMembers.begin(), AMembers.end(), [](const auto& A, const auto& B) {
    return CompareJsonNames(A.Name, B.Name) < 0;
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < AMembers.size(); ++i) {
    // kept counts the members that remain at the front; a member moves only when an earlier one
    // has been dropped.
    if (kept > 0 && AMembers[kept - 1].Name == AMembers[i].Name)
      AMembers[kept - 1].Value = std::move(AMembers[i].Value);
    else if (kept++ != i)
      AMembers[kept - 1] = std::move(AMembers[i]);
  }
  AMembers.resize(kept);
}

}  // namespace

TJSONToken TNxJsonParser::NextToken() {
  TJSONToken t;
  do t = FScanner.FetchToken();
  while (t == tkWhitespace);
  return t;
}

std::string TNxJsonParser::TokenText() const {
  const TJSONToken t = FScanner.CurToken();
  if (t == tkString || t == tkNumber) return FScanner.CurTokenString();
  return std::string(JsonTokenName(t));
}

void TNxJsonParser::Error(const std::string& AMessage) const {
  throw EJsonScanner(JsonErrorAt(FScanner.CurRow(), FScanner.CurColumn(), AMessage));
}

void TNxJsonParser::ErrorGot(const char* AExpected, const char* AEnd) const {
  Error(AExpected + (", got token \"" + TokenText()) + AEnd);
}

void TNxJsonParser::ErrorUnexpected() const {
  if (FScanner.CurToken() == tkEOF) Error("Unexpected EOF encountered.");
  Error("Unexpected token (" + TokenText() + ") encountered.");
}

void TNxJsonParser::ErrorNumber() const {
  Error("Number is not an integer or real number: " + FScanner.CurTokenString());
}

void TNxJsonParser::ErrorTooDeep() const { Error("Nesting deeper than " + std::to_string(MaxDepth) + " levels."); }

INxJsonValue TNxJsonParser::Parse() {
  // An input with no token at all is not an error.
  if (NextToken() == tkEOF) return TNxJson::NewValue();
  return ParseValue(0);
}

INxJsonValue TNxJsonParser::ParseValue(int ADepth) {
  switch (FScanner.CurToken()) {
    case tkString: return TNxJson::NewValue(std::string_view(FScanner.CurTokenString()));
    case tkNumber: {
      const auto number = ParseJsonNumber(FScanner.CurTokenString());
      // A number token whose text ParseJsonNumber rejects, or whose value is not finite, ends the
      // parse here.
      if (!number) ErrorNumber();
      return TNxJson::NewValue(*number);
    }
    case tkTrue: return TNxJson::NewValue(true);
    case tkFalse: return TNxJson::NewValue(false);
    // null is built by the same call that gives the empty-document result.
    case tkNull: return TNxJson::NewValue();
    // The top-level container is at depth 1, so MaxDepth levels of nesting are accepted and one
    // more is not.
    case tkCurlyBraceOpen: return ParseObject(ADepth + 1);
    case tkSquaredBraceOpen: return ParseArray(ADepth + 1);
    default: ErrorUnexpected();
  }
}

INxJsonValue TNxJsonParser::ParseObject(int ADepth) {
  // The limit turns a hostile nesting into an error instead of a stack overflow.
  if (ADepth > MaxDepth) ErrorTooDeep();
  INxJsonValue node = TNxJson::NewValue();
  node->FType = jvObject;
  // A member is appended before its value is parsed; if the value throws, the whole node is
  // discarded with it.
  std::vector<TNxJsonObjectKeyPair>& members = node->FMembers;
  TJSONToken t = NextToken();
  while (t != tkCurlyBraceClose) {
    if (t != tkString) ErrorGot("Expected element name", "\"");
    members.emplace_back();
    members.back().Name = FScanner.CurTokenString();
    if (NextToken() != tkColon) ErrorGot("Expected colon (:)", "\".");
    NextToken();
    // Members pass their own depth on; only a container value adds one.
    members.back().Value = ParseValue(ADepth);
    t = NextToken();
    if (t == tkComma)
      t = NextToken();  // a comma right before "}" is accepted
    else if (t != tkCurlyBraceClose)
      ErrorGot("Expected , or ]", "\".");
  }
  SortMembers(members);
  return node;
}

INxJsonValue TNxJsonParser::ParseArray(int ADepth) {
  if (ADepth > MaxDepth) ErrorTooDeep();
  INxJsonValue node = TNxJson::NewValue();
  node->FType = jvArray;
  // An empty array returns at once; otherwise the token read here is the first element's.
  if (NextToken() == tkSquaredBraceClose) return node;
  for (;;) {
    // Every element is a new node, so the duplicate check of Add is not needed.
    node->FElements.push_back(ParseValue(ADepth));
    const TJSONToken t = NextToken();
    if (t == tkSquaredBraceClose) return node;
    if (t != tkComma) ErrorGot("Expected , or ]", "\".");
    // Unlike in objects, a comma before "]" leaves the parser on "]", which ParseValue reports as
    // an unexpected token.
    NextToken();
  }
}
