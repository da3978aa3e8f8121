{\left\norm\tabs\lmar,0\rmar,620\title,INVESTMENT PROJECTIONS AND RETURNS\heading}
{\client}

{\propdet}

In the first year <B02>

{\bold}Projections{\norm\tabs\tabr,250\tabr,340\tabr,430\tabr,520\tabr,600}
Year	1	5	10	15	20
Property value	<A01032>	<A05032>	<A10032>	<A15032>	<A20032>
Loans	<A01062>	<A05062>	<A10062>	<A15062>	<A20062>
Equity	<A01072>	<A05072>	<A10072>	<A15072>	<A20072>
Cash flow after tax	<A01212>	<A05212>	<A10212>	<A15212>	<A20212>
#IF A0522
Rate of return after tax		<A05220>%	<A10220>%	<A15220>%	<A20220>%
#ENDIF
{\tabs}
%include disclaimer.inc
