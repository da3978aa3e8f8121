{\left\norm\tabs\lmar,0\rmar,620\title,WEEKLY AVERAGES\heading}

The average weekly cash flow of the investment property and the average weekly growth of its equity over the years to the horizon.
{\lmar,0\left\chart,tic6,620,30\skip,2}
{\bold\tabs\tabr,420\tabr,600}Over the horizon	Total	Per week{\norm}
{\line}
Cash in: rent and tax credits	<U992>	<L022>
Cash out: outlays, principal, interest, expenses	<U962>	<L012>
{\bold}Net cash flow	<L002>	<L032>{\norm}

Growth in value	<L042>	<L072>
Growth in loans	<L052>	<L082>
{\bold}Growth in equity	<L062>	<L092>{\norm}
{\line}
{\tabs}
%include disclaimer.inc
