// Root classes: TObject and TPersistent (assignment and stream-defined properties).
#pragma once

#include "platform/core/Types.h"

namespace zorva {

class TFiler;

class TObject {
 public:
  virtual ~TObject() = default;
  // The class name as the platform reports it in messages ("TStringList").
  virtual const char* ClassName() const { return "TObject"; }
};

class TPersistent : public TObject {
 public:
  const char* ClassName() const override { return "TPersistent"; }

  // Copies source into this object; the default asks source->AssignTo and, when neither
  // side knows the other, raises EConvertError "Cannot assign a TFoo to a TBar".
  virtual void Assign(TPersistent* source);
  // Properties stored in component streams beyond the published ones.
  virtual void DefineProperties(TFiler& filer);
  virtual UnicodeString GetNamePath() const;

 protected:
  virtual void AssignTo(TPersistent* dest);
  [[noreturn]] void AssignError(const TPersistent* source) const;
};

}  // namespace zorva
