// The third-party libraries link and behave as the queue search and the XML lists
// will use them.

#include <gtest/gtest.h>
#include <pcre2.h>

#include <pugixml.hpp>
#include <sstream>
#include <string>

TEST(Dependencies, Pcre2MatchesCaselessAndUngreedy) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  // PCRE2_UNGREEDY makes ".+" lazy and PCRE2_CASELESS lets 'a' and 'b' match 'A' and 'B'.
  const std::string pattern = "a.+b";
  pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(),
                                 PCRE2_CASELESS | PCRE2_UNGREEDY | PCRE2_UTF, &error, &offset, nullptr);
  ASSERT_NE(re, nullptr);
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
  const std::string subject = "xAxxBxxb";
  // pcre2_match returns a positive count of matched pairs on success and a negative code when
  // nothing matches.
  ASSERT_GT(pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(subject.c_str()), subject.size(), 0, 0, md, nullptr), 0);
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
  // The lazy match starting at 'A' stops at the first 'B', giving "AxxB"; a greedy one would run
  // on to the final 'b'.
  EXPECT_EQ(subject.substr(ov[0], ov[1] - ov[0]), "AxxB");
  pcre2_match_data_free(md);
  pcre2_code_free(re);
}

TEST(Dependencies, PugixmlEscapesAttributesAndReadsThemBack) {
  pugi::xml_document doc;
  doc.append_child("FILE").append_attribute("name") = "a & <b>.txt";
  std::ostringstream out;
  // format_raw writes no indentation or line breaks, and the attribute value has '&' and '<'
  // escaped.
  doc.save(out, "", pugi::format_raw);
  EXPECT_NE(out.str().find("\"a &amp; &lt;b"), std::string::npos);

  pugi::xml_document back;
  ASSERT_TRUE(back.load_string(out.str().c_str()));
  // Loading the saved text unescapes the attribute back to the original name.
  EXPECT_STREQ(back.child("FILE").attribute("name").value(), "a & <b>.txt");
}
