#include "nodes/node_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names of every length around the ones a record holds itself, a name with a
// zero byte inside, and names that differ only in their last byte.
std::vector<std::string> sample_names() {
  std::vector<std::string> names = {"Top", "top", "(DIR)", "(other)Node", std::string("a\0b", 3), "Node 1", "Node 2"};
  for (std::size_t size : {1, 7, 8, 9, 33, 34, 35, 36, 64, 20000}) {
    names.push_back(std::string(size, 'x'));
    names.push_back(std::string(size - 1, 'x') + 'y');
  }
  return names;
}

TEST(NodeNames, EachNameIsKeptOnceAndReadBackWithAZeroByteAfterIt) {
  NodeNames names;
  EXPECT_EQ(names.intern(""), NameId::kNone);
  EXPECT_STREQ(names.c_str(NameId::kNone), "");
  std::vector<NameId> ids;
  for (const std::string& name : sample_names()) ids.push_back(names.intern(name));
  // Enough more names that the table grows several times.
  for (int i = 0; i < 5000; i++) names.intern("Chapter " + std::to_string(i));

  const std::vector<std::string> samples = sample_names();
  for (std::size_t i = 0; i < samples.size(); i++) {
    EXPECT_NE(ids[i], NameId::kNone) << samples[i];
    EXPECT_EQ(names.intern(samples[i]), ids[i]) << samples[i];
    EXPECT_EQ(names.find(samples[i]), ids[i]) << samples[i];
    EXPECT_EQ(names.name(ids[i]), samples[i]);
    EXPECT_EQ(names.c_str(ids[i])[samples[i].size()], '\0');
    EXPECT_EQ(names.record(ids[i]).names_other_file, samples[i][0] == '(');
    for (std::size_t j = 0; j < i; j++) EXPECT_NE(ids[i], ids[j]) << samples[i] << " / " << samples[j];
  }
  EXPECT_EQ(names.find("Chapter 5000"), NameId::kNone);
  EXPECT_EQ(names.find("Chapter 4999"), names.intern("Chapter 4999"));

  names.clear();
  EXPECT_EQ(names.size(), 1u);
  EXPECT_EQ(names.find("Top"), NameId::kNone);
  EXPECT_EQ(names.name(names.intern("Top")), "Top");
}

// The look-ups of a batch fetch memory ahead of their turn: they must give
// what looking each name up in turn gives, new names and repeats alike, also
// when the table grows in the middle of the batch.
TEST(NodeNames, InterningABatchGivesTheIdsOfInterningOneByOne) {
  std::vector<std::string> batch = sample_names();
  for (int i = 0; i < 3000; i++) batch.push_back("Section " + std::to_string(i % 1700));
  batch.push_back("");
  batch.push_back("Top");

  NodeNames one_by_one;
  NodeNames batched;
  for (NodeNames* names : {&one_by_one, &batched}) {
    names->intern("Node 2");
    names->intern("Section 5");
  }
  std::vector<NameId> expected;
  for (const std::string& name : batch) expected.push_back(one_by_one.intern(name));

  const std::vector<std::string_view> views(batch.begin(), batch.end());
  std::vector<NameId> ids(views.size());
  batched.intern_all(views, ids);
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(batched.size(), one_by_one.size());
}

}  // namespace
