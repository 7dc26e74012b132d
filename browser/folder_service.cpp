/*
 * Builds the service addresses and sends the folder and file requests, each either a form POST or
 * a page read. The answer text is then judged by a few small rules. Both deletes share one helper,
 * which posts the id as the only form field. Creation converts just the name to UTF-8 before the
 * form is composed. Modification composes the form in GBK and converts the whole body afterwards.
 */
#include "browser/folder_service.h"

#include "net/encoding.h"
#include "net/form_body.h"
#include "net/text.h"
#include "net/web_request.h"

namespace yz {
namespace {

// Posts the id in the form field vipjhm to an address that already carries the same id as pid.
// Whether it succeeded depends on ChangeMade's reading of the answer.
bool PostDelete(const std::string& address, int id) {
    const std::string idText = std::to_string(id);
    return ChangeMade(WebRequestText(address, "POST", "", "", ComposeForm({{"vipjhm", idText}})));
}

}  // namespace

std::string FolderListPageAddress(const std::string& base, const std::string& key) {
    return FolderChoicesPageAddress(base, key) + "&ml=0";
}

std::string FolderChoicesPageAddress(const std::string& base, const std::string& key) {
    return base + "/sc/index.php?zh=" + key;
}

std::string UploadPageAddress(const std::string& base, const std::string& key, int folderId) {
    return base + "/sc/index1.php?zh=" + key + "&ml=" + std::to_string(folderId);
}

std::string ReferralText(const std::string& base, const std::string& userNo) {
    return Gbk("哥们儿，快加入砚舟网盘联盟跟我一起赚外快吧，安全放心！到这里注册：") + base +
           "/zhuce.php?yq=" + userNo;
}

bool ChangeMade(const std::string& answer) { return FindText(answer, "1") > 0; }

// An answer of "ok\r\n" is 2 bytes once the line breaks are removed, so it reads as failure.
bool FolderCreated(const std::string& answer) { return RemoveCrLf(answer).size() >= 3; }

std::string ParentText(const std::string& attributePage) {
    return TextBetween(attributePage, "<option selected value=\"", "\"");
}

bool DeleteFileOnService(const std::string& base, const std::string& key, int fileId) {
    return PostDelete(base + "/post/scwj.php?pid=" + std::to_string(fileId) + "&zh=" + key, fileId);
}

bool DeleteFolderOnService(const std::string& base, const std::string& key, int folderId) {
    return PostDelete(base + "/post/scml.php?pid=" + std::to_string(folderId) + "&zh=" + key,
                      folderId);
}

bool CreateFolderOnService(const std::string& base, const std::string& key,
                           const std::string& gbkName, int parentId) {
    // Only the name is user text; it alone goes over as UTF-8.
    const std::string name = GbkToUtf8(gbkName);
    const std::string parent = std::to_string(parentId);
    const std::string body = ComposeForm({{"fwmm", name}, {"ejml", parent}});
    return FolderCreated(WebRequestText(base + "/post/cjml.php?zh=" + key, "POST", "", "", body));
}

bool ModifyFolderOnService(const std::string& base, const std::string& key, int folderId,
                           const std::string& gbkName, int parentId) {
    // This script reads its whole body as UTF-8.
    const std::string parent = std::to_string(parentId);
    // Because the conversion comes after composition, ComposeForm sees the GBK name here. In
    // CreateFolderOnService it sees the UTF-8 name instead.
    const std::string body = GbkToUtf8(ComposeForm({{"btn2", gbkName}, {"btn1", parent}}));
    const std::string address =
        base + "/post/sz5.php?pid=" + key + "&mlid=" + std::to_string(folderId);
    return ChangeMade(WebRequestText(address, "POST", "", "", body));
}

std::string ReadParentText(const std::string& base, const std::string& key, int folderId) {
    // Here the account key goes in zh, while the modify script takes it as pid.
    return ParentText(
        BytesToText(ReadPage(base + "/mlsx.php?pid=" + std::to_string(folderId) + "&zh=" + key)));
}

}  // namespace yz
