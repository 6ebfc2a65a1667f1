// The choice lists of the testing window: the installed tests read from the
// comments of the working test files, and the names of a group's members.
#pragma once
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "core/testing/session.h"

namespace velmora::testing {

// The non-hidden "*.vrd" files of `testsFolder` in listing order,
// each with a readable comment not beginning with "N", fill AVIBTEMA,
// AFILETEMA (file name upper-cased, creator) and ASECTIONALL. A file that is
// no readable container is left out; it never stops the list.
void readTestList(TestingSession& s, const std::string& testsFolder);
// READZAG: reads the list of tests in the tests folder (readTestList).
void READZAG(TestingSession& s, const std::string& testsFolder);

// CHANGEGRUP without the window: the trimmed STD_ of every visible row of
// `std` whose ID_G begins with `groupId` (the whole field value, blanks
// included), sorted by the code page.
std::vector<std::string> groupMembers(dbf::Table& std, const std::string& groupId);

}  // namespace velmora::testing
