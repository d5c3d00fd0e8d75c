// Option types of the user-routine kinetics.
//
//  ZQ_MODELTYPE    the kind of unit whose user routine is called: a column
//                  stage ("COLVANE"), a stirred tank ("MIXREX", the
//                  default) or a tubular reactor ("TUBREX");
//  ZQ_RPHASETYP    the reactor phase type handed to the routine, 1 to 3,
//                  with no default of its own;
//  ZQ_HOLDUPBASIS  the basis of a stage holdup, 1 to 3, default 1
//                  (1 volume, 2 mass, 3 moles).
//
// An integer parameter has no property of valid values of its own, so the
// two integer options add one named "VALID": numbered first among their
// properties, ahead of the host's, and kept by the host for each
// parameter, which refuses values outside it.
#pragma once
#include "framework/option_type.h"

ZQ_OPTION_TYPE(ZQ_MODELTYPE, "COLVANE\"MIXREX\"TUBREX\"", "MIXREX")

// The valid values of both integer options, the integers 1 to 3.
inline constexpr const char* kZQ_OneToThree = "1\":3\"";

template <class Self>
class ZQ_IntegerOptionType : public ZQ_INTEGERPARAMETER {
 public:
  // Built once, at the first call, and shared by every instance.
  virtual const ZQ_Value* ZQ_DefaultVALID() const {
    static const ZQ_IntSetValue set(Self::kValid);
    static const ZQ_Value value(set);
    return &value;
  }

  ZQ_SetVarParamProp* VALID() { return GetProperty("VALID", ZQ_DefaultVALID(), 0); }
  const ZQ_SetValue& ZQ_VALIDValue() { return VALID()->fv(); }

  ZQ_VarParamProp* FindProperty(const char* name) override {
    if (KRValue::CompareCI(name, "VALID") == 0) return VALID();
    return ZQ_INTEGERPARAMETER::FindProperty(name);
  }
  // "VALID" takes the first number; the host's properties follow it.
  void PropertyNameToId(const char* name, int& id) override {
    id += 1;
    if (KRValue::CompareCI(name, "VALID") == 0) return;
    ZQ_INTEGERPARAMETER::PropertyNameToId(name, id);
  }
  ZQ_VarParamProp* FindPropertyById(int id) override {
    if (id == 1) return VALID();
    return ZQ_INTEGERPARAMETER::FindPropertyById(id - 1);
  }

 protected:
  ZQ_IntegerOptionType() : ZQ_INTEGERPARAMETER(false) {}
};

class ZQ_RPHASETYP : public ZQ_IntegerOptionType<ZQ_RPHASETYP> {
 public:
  static constexpr const char* kValid = kZQ_OneToThree;
  explicit ZQ_RPHASETYP(bool construct = true) {
    if (construct) InitializeSystemAttributes();
  }
  ZQ_RPHASETYP& operator*() { return *this; }
};

class ZQ_HOLDUPBASIS : public ZQ_IntegerOptionType<ZQ_HOLDUPBASIS> {
 public:
  static constexpr const char* kValid = kZQ_OneToThree;
  explicit ZQ_HOLDUPBASIS(bool construct = true) {
    if (construct) InitializeSystemAttributes();
  }
  ZQ_HOLDUPBASIS& operator*() { return *this; }
  const ZQ_Value* ZQ_DefaultVALUE() const override {
    static const ZQ_Value value(KRValue(1));
    return &value;
  }
};
