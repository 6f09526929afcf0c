/*
 * Drives one run step by step from Run. Pictures are collected and checked on disk and the
 * credentials resolved. Login, quota and album list requests then go through the album service
 * client and are awaited in the main thread's message loop, followed by the queue, tag and album
 * checks. Each step reports through output_, sets exitStatus_ and returns false when the run must
 * end, so Run chains the steps with && and returns. Every background request here goes through the
 * one task_, one at a time, and AwaitRequest turns a signal into an exit status.
 */
#include "tools/tessel-upload/UploadRun.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "control/album/AlbumSelection.h"
#include "control/album/NewAlbumRules.h"
#include "control/album/TagRules.h"
#include "control/album/TextRules.h"
#include "control/browse/FolderListing.h"
#include "control/browse/QueueChecks.h"
#include "control/credentials/IUFunction.h"
#include "control/protocol/AlbumMessages.h"
#include "control/protocol/AlbumRequests.h"
#include "control/protocol/KeywordCheck.h"
#include "http/DetectSystemProxy.h"
#include "platform/window/Messaging.h"
#include "platform/window/TickClock.h"
#include "tools/tessel-upload/PictureChecks.h"
#include "tools/tessel-upload/SecretCredentials.h"
#include "tools/tessel-upload/ServiceProbe.h"
#include "tools/tessel-upload/Terminal.h"
#include "tools/tessel-upload/Texts.h"

namespace tessel_upload {
namespace {

// Shown by the login window for empty fields.
constexpr const char* kNameMissingText = "请填写登录名";
constexpr const char* kPasswordMissingText = "请填写密码";
// The album window's texts for a missing choice and an empty queue.
constexpr const char* kNoAlbumChosenText = "没有选择相册！";
constexpr const char* kNoPicturesChosenText = "没有选择需要上传的图片！";

// Counts UTF-8 characters by counting every byte that is not a continuation byte (10xxxxxx). "é"
// is two bytes and counts 1, and a three-byte CJK character also counts 1.
size_t CharacterCount(std::string_view utf8) {
  size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The title a picture gets: its file name without the extension only, so
// that "2026.03.01 西湖.jpg" keeps its dots.
std::string TitleOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

// Members are built in declaration order. options_ comes first, so service_ reads the moved-in
// options_.service, and session_ exists before client_ takes its address.
CUploadRun::CUploadRun(UploadOptions options, CEventOutput& output, CInterruptWatcher* watcher,
                       std::string conversionFolder)
    : options_(std::move(options)),
      conversionFolder_(std::move(conversionFolder)),
      output_(output),
      watcher_(watcher),
      service_(options_.service),
      client_(&session_),
      window_(*this) {
  session_.InitConfig();
  service_.ApplyTo(&session_);
}

// Stops any request still running on task_ before the members are destroyed.
CUploadRun::~CUploadRun() { task_.Stop(); }

// Returns false so that a step can end with "return Fail(...)". The status defaults to
// kExitRefused (2), the usage, login or album error.
bool CUploadRun::Fail(const std::string& text, const std::string& code, int status) {
  output_.Error(text, code, status);
  exitStatus_ = status;
  return false;
}

int CUploadRun::Run() {
  // startMs_ marks the start of the whole run, login included.
  startMs_ = platform::GetTickCount64();
  // --list-albums and --quota only inform. No pictures are collected for them, and the run returns
  // kExitUploaded after printing.
  bool uploading = !options_.listAlbums && !options_.showQuota;
  if (uploading && !CollectPictures()) return exitStatus_;
  if (!ResolveCredentials()) return exitStatus_;
  if (!window_.Create()) {
    Fail(Tr("cannot create the message window"), "internal", kExitSomeFailed);
    return exitStatus_;
  }
  // The watcher posts WM_UPLOAD_INTERRUPT to the hidden window, so a signal arrives through the
  // same message loop as the request answers.
  if (watcher_) watcher_->PostTo(window_.GetSafeHwnd(), WM_UPLOAD_INTERRUPT);
  // As the client view at its start: with a proxy configured, the background
  // requests go through it like the uploads.
  session_.SetSystemProxy(Corvo::DetectSystemProxy(nullptr, nullptr) == 1 ? 1 : 0);
  // Login and quota come before everything else because CheckQueue reads quota_. Failures here go
  // through Finish rather than returning exitStatus_ directly.
  if (!Login() || !LoadQuota()) return Finish();
  if (options_.showQuota) output_.Quota(quota_, session_.PhotoLimit());
  std::vector<SpecialInfo> albums;
  if (options_.listAlbums) {
    if (!LoadAlbums(&albums)) return Finish();
    output_.AlbumList(albums);
  }
  if (!uploading) return kExitUploaded;
  // CheckQueue works on the sizes the files have on disk, before any preparation.
  if (!CheckQueue() || !CheckTags()) return exitStatus_;
  // A new album is made only once the pictures are known to fit; into an
  // existing one, what it holds already is neither prepared nor counted.
  bool ready = options_.createAlbum ? PrepareAll() && CheckRealSize() && CreateAlbum() && SkipUploaded()
                                    : LoadAlbums(&albums) && ChooseAlbum(albums) && SkipUploaded() &&
                                          PrepareAll() && CheckRealSize();
  if (!ready) return Finish();
  // A dry run stops here, after every check and preparation has run and nothing has been sent.
  if (options_.dryRun) return Finish();
  return UploadWithRetries();
}

bool CUploadRun::CollectPictures() {
  std::vector<std::string> paths;
  for (const std::string& path : options_.paths) {
    std::error_code error;
    // The error_code overload does not throw. A missing or unreadable path counts as no directory
    // and is checked below as a file, where it is rejected.
    if (!std::filesystem::is_directory(path, error)) {
      paths.push_back(path);
      continue;
    }
    std::vector<std::string> pictures = folder_browse::ListFolderPictures(path, options_.keepOriginal);
    if (pictures.empty()) output_.Notice(path + Tr(": the folder holds no picture the uploader takes"));
    paths.insert(paths.end(), pictures.begin(), pictures.end());
  }
  std::set<std::string> given;
  for (const std::string& path : paths) {
    FileProblem problem = CheckPictureFile(path, options_.keepOriginal);
    // facts stays empty until ReadPictureFacts fills it. A file that passes CheckPictureFile but
    // cannot be read becomes kUnreadable.
    Candidate candidate{path, TitleOf(path), {}, {}, false, std::nullopt};
    if (problem == FileProblem::kUsable && !ReadPictureFacts(path, &candidate.facts))
      problem = FileProblem::kUnreadable;
    // Each rejected file counts as failed in the summary, while the remaining files go on.
    if (problem != FileProblem::kUsable) {
      output_.Rejected(path, FileProblemCode(problem), FileProblemText(problem, options_.keepOriginal));
      ++summary_.failed;
      continue;
    }
    // Duplicates are found by the path ReadPictureFacts stored, so the first occurrence keeps its
    // place in the queue.
    if (!given.insert(candidate.facts.path).second) {
      output_.Notice(path + Tr(": given twice, sent once"));
      continue;
    }
    candidates_.push_back(std::move(candidate));
  }
  // When every file was rejected or none was given, the run ends with status 2.
  if (candidates_.empty()) return Fail(kNoPicturesChosenText, "no_pictures");
  return true;
}

bool CUploadRun::ResolveCredentials() {
  std::string storedName, storedPassword;
  int autoLogin = 0;
  // A return of 1 means credentials are stored. A stored name fills an empty -u, and the stored
  // password is used further down only when its name matches.
  bool stored = IUFunction::GetUserInfo(&storedName, &storedPassword, &autoLogin) == 1;
  if (options_.user.empty()) options_.user = storedName;
  if (options_.user.empty()) return Fail(std::string(kNameMissingText) + " (-u NAME)", "no_user");
  // The password sources are tried in this order: -p, one line of standard input, the keyring, the
  // settings' password when its name matches, and finally a prompt when stdin is a terminal.
  if (options_.password) {
    password_ = *options_.password;
  } else if (options_.passwordFromStdin) {
    password_ = ReadLine().value_or(std::string());
  } else if (std::optional<std::string> secret = LookUpSecretPassword(options_.user)) {
    password_ = *secret;
  } else if (stored && storedName == options_.user && !storedPassword.empty()) {
    password_ = storedPassword;
  } else if (IsTerminal(stdin)) {
    // Nothing is in flight at the prompt: Ctrl-C ends the program at once.
    if (watcher_) watcher_->SetExitImmediately(true);
    password_ = ReadPassword(Tr("Password for ") + options_.user + ": ").value_or(std::string());
    if (watcher_) watcher_->SetExitImmediately(false);
  }
  // An empty password ends the run with status 2. This happens when a source gives an empty one,
  // or when no source applies, such as stdin not being a terminal.
  if (password_.empty())
    return Fail(std::string(kPasswordMissingText) + " (-p, --password-stdin or --remember)", "no_password");
  return true;
}

bool CUploadRun::Interrupted() { return signal_ != 0; }

// requestDone_ is cleared first, so a completion left over from an earlier request cannot end this
// wait. The loop runs until OnRequestDone sets the flag or signal_ becomes nonzero.
bool CUploadRun::AwaitRequest() {
  requestDone_ = false;
  platform::RunModalLoop([this] { return !requestDone_ && !Interrupted(); });
  // A request that finished wins over a signal that came in during the same wait.
  if (requestDone_) return true;
  // On interruption the request is stopped, the cancellation is reported and the status is taken
  // from the signal.
  task_.Stop();
  output_.Cancelled(signal_);
  exitStatus_ = ExitStatusForSignal(signal_);
  return false;
}

bool CUploadRun::Login() {
  if (client_.StartLogin(&task_, window_.GetSafeHwnd(), options_.user, password_) != 0) {
    return Fail(Tr("cannot start the login request"), "internal");
  }
  if (!AwaitRequest()) return false;
  // A result other than kResultOk means no usable answer arrived, not a refused login. The login
  // endpoint is probed so the message can say why it could not be reached.
  if (task_.GetResult() != common::CHttpRequestTask::kResultOk) {
    // No answer is not a wrong password: say where the service is and why it did not answer.
    std::string url = session_.Endpoint(CSessionState::EndpointSlot::kLogin);
    std::string problem = ReachProblem(url);
    if (problem.empty()) problem = Tr("it did not answer the login request");
    return Fail(Tr("cannot reach the album service at ") + HostAndPort(url) + ": " + problem, "unreachable");
  }
  album_protocol::LoginAnswer answer = client_.FinishLogin(&task_, options_.user);
  if (answer.outcome != album_protocol::LoginOutcome::kSuccess) {
    return Fail(album_protocol::LoginFailureText(answer.outcome), "login_refused");
  }
  // As the login window with its automatic-login box checked.
  if (options_.remember) Remember();
  output_.LoggedIn(options_.user, session_.Uid(), session_.NickName());
  return true;
}

void CUploadRun::Remember() {
  // In the keyring the password stays out of the settings, which keep the name
  // for the next run; without a keyring the settings keep both, as the login
  // window with its automatic-login box checked does.
  bool inKeyring = StoreSecretPassword(options_.user, password_);
  // SaveUserInfo's last argument is the automatic-login flag. It is set only when the password
  // itself goes into the settings.
  int saved = inKeyring ? IUFunction::SaveUserInfo(options_.user, std::string(), 0)
                        : IUFunction::SaveUserInfo(options_.user, password_, 1);
  if (saved != 1) {
    output_.Notice(Tr("the credentials could not be stored"));
  } else if (options_.verbosity == Verbosity::kVerbose) {
    output_.Notice(inKeyring ? Tr("The password is kept in the keyring.")
                             : Tr("No keyring answers: the password is kept in the settings."));
  }
}

bool CUploadRun::LoadQuota() {
  if (client_.StartQuota(&task_, window_.GetSafeHwnd()) != 0)
    return Fail(Tr("cannot start the quota request"), "internal");
  if (!AwaitRequest()) return false;
  album_protocol::QuotaAnswer answer = client_.FinishQuota(&task_);
  // An answer without figures changes nothing, as in the space panel.
  if (answer.has_data) quota_ = answer;
  return true;
}

bool CUploadRun::LoadAlbums(std::vector<SpecialInfo>* albums) {
  if (client_.StartAlbumList(&task_, window_.GetSafeHwnd()) != 0)
    return Fail(Tr("cannot start the album list request"), "internal");
  if (!AwaitRequest()) return false;
  album_protocol::AlbumListAnswer answer = client_.FinishAlbumList(&task_);
  using album_protocol::AlbumListOutcome;
  // Any other outcome, an empty list included, passes, and ChooseAlbum deals with an empty list.
  if (answer.outcome == AlbumListOutcome::kServiceError ||
      answer.outcome == AlbumListOutcome::kNetworkError) {
    return Fail(answer.message, "album_list");
  }
  *albums = std::move(answer.albums);
  return true;
}

bool CUploadRun::CheckQueue() {
  // An unknown remaining space counts as 0 bytes.
  int64_t remaining = quota_.remaining_bytes.value_or(0);
  std::string problem = folder_browse::QuotaProblem(remaining);
  uint64_t total = 0;
  // Each picture's size is checked against the running total of the pictures before it, and then
  // added. For pictures of 3 MB and 4 MB, the calls see totals 0 and 3 MB. The loop stops at the
  // first problem.
  for (const Candidate& candidate : candidates_) {
    if (!problem.empty()) break;
    problem = folder_browse::SizeProblem(total, candidate.facts.size, session_.PerUploadSizeLimit(),
                                         remaining, options_.keepOriginal);
    total += candidate.facts.size;
  }
  // Only a queue that passed every size check gets the check on its total.
  if (problem.empty()) problem = folder_browse::SelectionProblem(total);
  return problem.empty() ? true : Fail(problem, "quota");
}

bool CUploadRun::CheckTags() {
  // The keyword check URL is rehosted, so --service redirects the tag check as well.
  album_rules::TagCheck check = album_rules::CheckTagText(options_.Tags(), [this](std::string_view trimmed) {
    return album_protocol::RunKeywordCheck(service_.Rehost(album_protocol::TagCheckUrl(trimmed)),
                                           album_protocol::kTagCheckAgent);
  });
  switch (check.verdict) {
    case album_rules::TagVerdict::kNoTags:
    case album_rules::TagVerdict::kAccepted:
      return true;
    // A tag check that gets no answer stops the run, unlike the album-name check in CreateAlbum.
    case album_rules::TagVerdict::kNoResponse:
      return Fail(Tr("the tag check got no answer from the service"), "tags");
    default:
      return Fail(check.message, "tags");
  }
}

bool CUploadRun::ChooseAlbum(const std::vector<SpecialInfo>& albums) {
  if (albums.empty()) {
    return Fail(std::string(album_protocol::kAlbumListEmptyQuestion) + " (--create-album NAME)", "no_album");
  }
  // When an album id is given, it is looked up instead of the name.
  std::optional<size_t> index = options_.albumId ? album_rules::FindAlbumById(albums, *options_.albumId)
                                                 : album_rules::FindAlbumByName(albums, *options_.albumName);
  if (!index) {
    const std::string& wanted = options_.albumId ? *options_.albumId : *options_.albumName;
    return Fail(std::string(kNoAlbumChosenText) + Tr(" (no album \"") + wanted + Tr("\"; see --list-albums)"),
                "no_album");
  }
  // albumKey_ gets the album id for the upload history, and the session keeps the album's name as
  // the last one used.
  album_ = albums[*index];
  albumKey_.albumId = album_.id;
  session_.SetLastAlbumName(album_.name);
  output_.AlbumChosen(album_, false);
  return true;
}

bool CUploadRun::CreateAlbum() {
  album_rules::NewAlbumInput input{*options_.createAlbum, options_.albumDescription,
                                   options_.albumPassword.has_value(), options_.albumPassword.value_or("")};
  album_rules::NewAlbumProblem problem = album_rules::CheckNewAlbum(input);
  if (!problem.message.empty()) return Fail(problem.message, "album_name");
  // The limit is counted in characters, not bytes: each CJK character takes three bytes but counts
  // once.
  if (CharacterCount(input.password) > album_rules::kAlbumPasswordMaxChars) {
    return Fail(Tr("the album password holds at most 16 characters"), "album_password");
  }
  // The name is trimmed only after the rule checks, and the trimmed form is used for the keyword
  // check, the request and the later lookup.
  std::string name(album_rules::TrimBlanks(input.name));
  std::string check = service_.Rehost(album_protocol::AlbumNameCheckUrl(session_, name, input.description));
  // A check that gets no answer is skipped, as the new-album window skips it.
  if (album_protocol::RunKeywordCheck(check, album_protocol::kAlbumNameCheckAgent) ==
      album_protocol::KeywordVerdict::kRefused) {
    return Fail(album_protocol::kAlbumNameRefusedText, "album_name");
  }
  // In a dry run album_ gets only the name, and albumKey_.albumId keeps whatever it held before.
  if (options_.dryRun) {
    // Nothing is created: the pictures are prepared for a new, empty album.
    album_.name = name;
    return true;
  }
  if (client_.StartCreateAlbum(&task_, window_.GetSafeHwnd(), name, input.description,
                               input.passwordProtected, input.password) != 0) {
    return Fail(Tr("cannot start the album creation request"), "internal");
  }
  if (!AwaitRequest()) return false;
  album_protocol::CreateAlbumAnswer answer = client_.FinishCreateAlbum(&task_);
  if (!answer.created) return Fail(answer.message, "album_create");
  // The new album is found in the next list by its name, newest first.
  session_.SetLastAlbumName(name);
  std::vector<SpecialInfo> albums;
  // A failed reload ends the run even though the album now exists on the service.
  if (!LoadAlbums(&albums)) return false;
  std::optional<size_t> index = album_rules::FindAlbumByName(albums, name);
  if (!index) return Fail(Tr("the new album is missing from the album list: ") + name, "album_create");
  album_ = albums[*index];
  albumKey_.albumId = album_.id;
  output_.AlbumChosen(album_, true);
  return true;
}

std::string CUploadRun::PageUrl() const {
  // The album page endpoint is rehosted like every other endpoint, then combined with the user id
  // and the album id.
  return album_protocol::AlbumPageUrl(service_.Rehost(album_endpoints::AlbumPageEndpoint()), session_.Uid(),
                                      album_.id);
}

}  // namespace tessel_upload
