/*
 * Ties the models of one conversion together and walks them as a list to save, load, compare and
 * log them. The factory makes the source set, destination set and item map from the convert type;
 * the session owns them and one TConvertItem that is reused. For a run, ConfigOne selects an item
 * through the item map, hands its options to the TConvertItem and checks the field pairing; it
 * does not build the reader or writer, which is left to TConvertItem::Prepare.
 */
#include "conversion/session/UConvertSession.h"

#include "conversion/session/UConvertItem.h"
#include "conversion/session/UConvertMiscOptions.h"
#include "conversion/session/UConvertRowsSelectOptions.h"
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/UFieldPairing.h"
#include "conversion/session/UItemMapOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "core/log/ULog.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/rtti/URttiUtil.h"
#include "platform/Exception.h"

#include <QFileInfo>

namespace {
const QString DefaultSection = QStringLiteral("Convert");
} // namespace

TConvertSession::TConvertSession(std::unique_ptr<TConvertTypeOptions> convertTypeOptions,
                                 IConvertSessionFactory& factory)
    : m_factory(factory), m_convertTypeOptions(std::move(convertTypeOptions))
{
    if (!m_convertTypeOptions)
        throw Exception(QStringLiteral("TConvertSession: no convert type options."));
    m_sourceSet = factory.NewSourceSetOptions(*m_convertTypeOptions);
    m_destSet = factory.NewDestSetOptions(*m_convertTypeOptions);
    m_itemMap = factory.NewItemMapOptions(*m_convertTypeOptions);
    // Checked before anything is dereferenced, so the rest of the class can use the sets and the
    // item map without null tests.
    if (!m_sourceSet || !m_destSet || !m_itemMap)
        throw Exception(QStringLiteral("TConvertSession: the factory made no set or item map for ") +
                        m_convertTypeOptions->AsText());
    m_rowsSelect = std::make_unique<TConvertRowsSelectOptions>();
    m_misc = std::make_unique<TConvertMiscOptions>();
    // The item map works on the session's own sets, so both must exist before it is connected.
    m_itemMap->SetSourceSet(m_sourceSet.get());
    m_itemMap->SetDestSet(m_destSet.get());
    // clang-format off
    m_models = {m_convertTypeOptions.get(), m_sourceSet.get(), m_destSet.get(),
                m_itemMap.get(), m_rowsSelect.get(), m_misc.get()};
    // clang-format on
    m_convertItem = std::make_unique<TConvertItem>();
}

TConvertSession::~TConvertSession() = default;

// An empty section name falls back to the default before saving or loading, so both use the same
// section.
void TConvertSession::EnsureSection()
{
    if (Section.isEmpty())
        Section = DefaultSection;
}

void TConvertSession::SaveAs(const QString& fileName)
{
    TTaskSession::SaveAs(fileName);
    SaveModels(fileName);
}

void TConvertSession::SaveModels(const QString& fileName)
{
    EnsureSection();
    // Each model writes its own keys into the shared section, in list order: convert type, source,
    // destination, item map, rows, misc.
    for (TDataConvertModel* model : m_models)
        model->SaveToFile(fileName, Section);
}

void TConvertSession::Open(const QString& fileName)
{
    Load(fileName, false);
}

void TConvertSession::OpenForRun(const QString& fileName)
{
    Load(fileName, true);
}

// Models load in list order, and each AfterLoad runs before the next model is read, so a later
// model can build on an earlier one. With forRun, a refused statement skips the rest of that
// model's loading and the loop goes on; without it, the first error ends the opening.
void TConvertSession::Load(const QString& fileName, bool forRun)
{
    TTaskSession::Open(fileName);
    EnsureSection();
    // Turns false once a model has been left half loaded, which holds back the matching by column
    // names below.
    bool complete = true;
    for (TDataConvertModel* model : m_models) {
        try {
            model->LoadFromFile(fileName, Section);
            model->AfterLoad();
        } catch (const std::exception& e) {
            // Only a statement the database refuses: the model's own keys
            // are read by then, and anything else (a file that cannot be
            // read, a lost connection) still ends the opening.
            if (!forRun || !IsStatementUnrunnable(e))
                throw;
            LogDebug(QStringLiteral("TConvertSession.OpenForRun, left to the item's run: ") + ExceptionMessage(e));
            complete = false;
        }
    }
    // With every model read (the source's columns, the destination's
    // fields): the columns the file names are chosen by their names. Not
    // from a model that could not read its table: its names would all be
    // taken for gone.
    if (complete && SourceOptions() && DestOptions())
        FieldPairing::ApplyStoredColumnNames(*SourceOptions(), *DestOptions());
    // Only a type still empty after loading is derived from the file name. "orders.csv" asks the
    // factory for ".csv"; for a name with several dots only the last part counts, and without a
    // suffix the type stays empty.
    if (m_convertTypeOptions->ConvertType.isEmpty()) {
        const QString suffix = QFileInfo(fileName).suffix();
        if (!suffix.isEmpty())
            m_convertTypeOptions->ConvertType = m_factory.GetConvertTypeByExt(u'.' + suffix);
    }
}

bool TConvertSession::IsSame(const TTaskSession& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TConvertSession>(&other);
    // Models are compared by position, which works because the constructor fills each list in the
    // same order. The size test keeps the index below valid for both lists. File name and section
    // play no part.
    if (o->m_models.size() != m_models.size())
        return false;
    for (size_t i = 0; i < m_models.size(); ++i) {
        if (!m_models[i]->IsSame(*o->m_models[i]))
            return false;
    }
    return true;
}

bool TConvertSession::IsEmpty() const
{
    // A session with a file name counts as not empty, whatever its models hold. Without one, it
    // takes both a destination description and at least one item.
    if (!FileName.isEmpty())
        return false;
    return m_destSet->GetDestDesc().isEmpty() || GetItemCount() == 0;
}

std::unique_ptr<TTaskSession> TConvertSession::NewEmptySession() const
{
    // The new session gets its own copy of the convert type with defaults, so the two share the
    // factory but no models.
    return m_factory.NewConvertSession(m_convertTypeOptions->CloneWithDefaults());
}

QString TConvertSession::GetDescription() const
{
    return QStringLiteral("From : ") + m_sourceSet->GetItemName() + QStringLiteral("\r\nTo : ") +
           m_destSet->GetDestDesc();
}

int TConvertSession::GetItemCount() const
{
    return m_itemMap->GetItemCount();
}

void TConvertSession::ConfigOne(int index)
{
    // Selection comes first: the descriptions logged and the option pointers taken below have to
    // be those of this item.
    m_itemMap->SelectItem(index);
    LogModelDescriptions();
    TConvertItem& item = *m_convertItem;
    item.SourceOptions = m_sourceSet->SourceOptions.get();
    item.DestOptions = m_destSet->DestOptions.get();
    item.RowsSelectOptions = m_rowsSelect.get();
    item.MiscOptions = m_misc.get();
    if (!item.SourceOptions || !item.DestOptions)
        throw Exception(QStringLiteral("TConvertSession.ConfigOne: the sets have no source or destination options."));
    FieldPairing::CheckStoredColumnNames(*item.SourceOptions, *item.DestOptions);
    // Asked only after item.DestOptions is set, since the answer comes from there. Later items of
    // a shared writer skip the pairing, but their stored column names are still checked above.
    if (item.TakesPartInFirstStep()) {
        FieldPairing::PairUnmappedFields(*item.SourceOptions, *item.DestOptions);
        FieldPairing::CheckEveryColumnHasAField(*item.SourceOptions, *item.DestOptions);
    }
    // A run log that is the source itself would be written into while it is
    // read: refused for every source (only a file source can name one).
    if (!m_misc->LogFile.isEmpty() && m_misc->LogFile == item.SourceOptions->GetSourceDesc())
        throw Exception(QStringLiteral("Log File can not set to Source Data File."));
}

bool TConvertSession::NeedConvert() const
{
    // Speaks of the item last set by ConfigOne; before that there are no destination options and
    // the answer is true.
    return m_convertItem->NeedConvert();
}

void TConvertSession::AfterConvertOne(int index)
{
    m_itemMap->AfterConvertItem(index);
}

void TConvertSession::NameItem(int index)
{
    m_itemMap->NameItem(index);
}

void TConvertSession::AfterRun()
{
    m_itemMap->AfterRun();
}

void TConvertSession::LogModelDescriptions() const
{
    // The logger is fetched once for the whole list.
    TLogger* log = TLog::GetGlobalLogger();
    for (const TDataConvertModel* model : m_models)
        log->LogDebug(model->GetDescription());
}

TSourceOptions* TConvertSession::SourceOptions() const
{
    return m_sourceSet->SourceOptions.get();
}

TDestOptions* TConvertSession::DestOptions() const
{
    return m_destSet->DestOptions.get();
}

QString TConvertSession::GetSourceItemName() const
{
    // The set may hold no options yet, in which case the name is empty.
    return SourceOptions() ? SourceOptions()->GetItemName() : QString();
}

QString TConvertSession::GetDestItemName() const
{
    return DestOptions() ? DestOptions()->GetItemName() : QString();
}
