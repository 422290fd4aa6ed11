#pragma once

#include "conversion/wizard/mvc/UUIPackage.h"

#include <memory>

class TConvertExecuteUIPackage;
class TConvertMiscUIPackage;
class TConvertRowsSelectUIPackage;
class TConvertTypeOptions;
class TItemMapUIPackage;
class TPartUIPackage;

// Every area's package of one wizard, made for its convert type through the
// session object factory. The wizard hands each part the page that holds
// its controls; InitByForm binds them all to one form instead.
class TConvertUIPackage : public TUIPackage {
    LVX_CLASS(TConvertUIPackage)
public:
    // Makes the parts in the order source area, destination area, item map,
    // rows selection, execute, miscellaneous. The options are not owned.
    explicit TConvertUIPackage(const TConvertTypeOptions& convertTypeOptions);
    // Frees the parts in the order they were made.
    ~TConvertUIPackage() override;
    TConvertUIPackage(const TConvertUIPackage&) = delete;
    TConvertUIPackage& operator=(const TConvertUIPackage&) = delete;

    std::unique_ptr<TPartUIPackage> SourceAreaUIPackage;
    std::unique_ptr<TPartUIPackage> DestAreaUIPackage;
    std::unique_ptr<TItemMapUIPackage> ItemMapUIPackage;
    std::unique_ptr<TConvertRowsSelectUIPackage> RowsSelectUIPackage;
    std::unique_ptr<TConvertMiscUIPackage> MiscUIPackage;
    std::unique_ptr<TConvertExecuteUIPackage> ConvertExecuteUIPackage;
    const TConvertTypeOptions& ConvertTypeOptions;

    // Every part takes its controls from the one form: source area,
    // destination area, item map, rows selection, execute, miscellaneous.
    // A missing part raises "TConvertUIPackage.InitByForm, <part>=nil".
    void InitByForm(QWidget* form) override;
};

// One destination item (1-to-1 and N-to-1): adds the field map and the preview.
class TXTo1UIPackage : public TConvertUIPackage {
    LVX_CLASS(TXTo1UIPackage)
public:
    explicit TXTo1UIPackage(const TConvertTypeOptions& convertTypeOptions);
    // Frees the field map and the preview before the base's parts.
    ~TXTo1UIPackage() override;

    std::unique_ptr<TPartUIPackage> FieldMapUIPackage;
    // A TGridPreviewUIPackage for a table destination, else a plain package.
    std::unique_ptr<TPartUIPackage> PreviewUIPackage;

    void InitByForm(QWidget* form) override;
};

// A set into a set (N-to-N): the execute package's grid output shares the
// item map's column configuration.
class TBatchConvertUIPackage : public TConvertUIPackage {
    LVX_CLASS(TBatchConvertUIPackage)
public:
    // Raises the cast error when the execute package is not a many-item one.
    explicit TBatchConvertUIPackage(const TConvertTypeOptions& convertTypeOptions);
};
