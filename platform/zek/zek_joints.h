// Joints a composite model makes in its own ExecuteAssignments: a holder
// joins its own ports and its sub-models' ports with Connection(context,
// level, seq, member, from, to), one joint per (holder, member).
//
// More on it: README.md in this folder, section "zek_joints.h".
#pragma once
#include <string>

class ZQ_Containable;
class ZQ_Container;
class ZQ_ModelType;
class ZQ_PortType;

namespace zek {

// The resolved ends of the joint `holder` made for `member`; false when
// there is none.
bool JointEnds(const ZQ_ModelType& holder, const ZQ_Container& member, ZQ_PortType*& first,
               ZQ_PortType*& second);
// Number of joints held by all models (for tests).
int AssignedJointCount();

// The flowsheet's bracket around one ExecuteAssignments call of `holder`.
void BeginAssignments(const ZQ_Containable& holder);
void EndAssignments(const ZQ_Containable& holder);

// Called as a containable is destroyed: the joints that name it go.
void ForgetJointEnd(const ZQ_Containable* gone);

// Refusals since the last call, one a line (empty: none).
std::string TakeJointFaults();

}  // namespace zek
