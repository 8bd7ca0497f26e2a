#pragma once

#include "services/ServiceFailure.h"
#include "takeaway/TakeawayService.h"

#include <QObject>
#include <QString>

#include <functional>

// Binding a social platform's account to the community account, as the goods page's share flow
// and the rating screen do it.
namespace TakeawayBinding {

// The code the community server knows a platform by ("01" Sina, "03" Renren, "07" QQ); empty for a
// platform it does not bind.
QString sourceOf(int credentialType);

// Sends a binding (`send` makes the call with the completion it is given) under the progress
// indicator, which goes when the answer comes or when the owner goes first. A transport failure
// shows the network toast and ends there; anything else (no failure, or a refusal) goes to `done`.
void bind(QObject* owner, const std::function<void(TakeawayService::Changed)>& send,
          std::function<void(const ServiceFailure&)> done);

}  // namespace TakeawayBinding
